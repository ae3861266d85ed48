#pragma once

#include <cstdint>
#include <string>

#include "platform/Gap.h"
#include "platform/LateBound.h"
#include "platform/Object.h"

namespace morvane::platform {

// The braced class identifier of the gap store's holder, shared by host and library.
inline constexpr const char* kGapStoreClassId = "{6B1F2C4E-3A5D-4E7B-9C2A-1D8E0F4A7B35}";

// A connector's gaps, 1-based; removing a gap moves later ones down one index.
class IGapStore : public virtual Object {
  public:
    virtual std::int32_t Count() = 0;
    virtual void Attach(const Ref<Object>& graphic) = 0;
    virtual void AddGap(double x1, double y1, double x2, double y2) = 0;
    virtual void RemoveGap(std::int32_t index) = 0;
    virtual void RemoveAll() = 0;
    // Fills the two ends; answers a gap object that the command does not use.
    virtual Ref<Object> GetGap(std::int32_t index, double& x1, double& y1, double& x2,
                               double& y2) = 0;
};

// The two ends of stored gap `index`.
inline Gap ReadGap(IGapStore& store, std::int32_t index) {
    Gap gap;
    store.GetGap(index, gap.x1, gap.y1, gap.x2, gap.y2);
    return gap;
}

// Created through the sheet; answers the new store.
class IStoreHolder : public virtual Object {
  public:
    virtual Ref<Object> Store() = 0;
};

class IErrorReporter : public virtual Object {
  public:
    virtual void ReportError(const std::string& source, const std::string& description,
                             const std::string& helpFile, std::int32_t helpContext,
                             std::int32_t number, const std::string& procedure, std::int32_t style,
                             std::int32_t reserved1, std::int32_t reserved2) = 0;
};

class IConnectorRecord : public virtual Object {};

class IDocumentRecord : public virtual Object {
  public:
    virtual void BeginUpdate() = 0;
    virtual void Update(const Ref<IConnectorRecord>& record, std::int32_t& result) = 0;
    virtual void EndUpdate() = 0;
};

class IRecordLookup : public virtual Object {
  public:
    // The database record of a drawing-side object (a connector or a document).
    virtual Ref<Object> Query(const Ref<Object>& object) = 0;
};

class IDatabaseServer : public virtual Object {
  public:
    virtual Ref<IRecordLookup> RecordLookup() = 0;
};

// A modal message box; answers the button pressed.
class IMessageBox : public virtual Object {
  public:
    virtual std::int32_t Show(const std::string& text, std::int32_t style,
                              const std::string& title) = 0;
};

class IScreen : public virtual Object {
  public:
    virtual double TwipsPerPixelX() = 0;
    virtual double TwipsPerPixelY() = 0;
};

}  // namespace morvane::platform
