#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/IDynamicDisplay.h"
#include "platform/LateBound.h"
#include "platform/Object.h"

namespace morvane::platform {

// The key of the command's ribbon bar, where the host places the gap bar and the
// command looks for it.
inline constexpr const char* kGappingRibbonBar = "Gapping";

class IQueryResult : public virtual Object {
  public:
    // The objects found, in the engine's order; an entry may be empty.
    virtual const std::vector<Ref<Object>>& Objects() = 0;
};

class ISheet : public virtual Object {
  public:
    // Objects lying in or touching the box; `result` stays empty when none is found.
    virtual void ObjectsInBox(double xlo, double ylo, double xhi, double yhi, bool flag,
                              const Ref<Object>& filter, Ref<IQueryResult>& result) = 0;
    // Creates a component by its braced class identifier.
    virtual Ref<Object> CreateComponent(const std::string& classId) = 0;
};

class ISelectSet : public virtual Object {
  public:
    virtual std::int32_t Count() = 0;
    // 1-based.
    virtual Ref<Object> Item(std::int16_t index) = 0;
    virtual void RemoveAll() = 0;
};

class IDocument : public virtual Object {
  public:
    virtual Ref<ISheet> ActiveSheet() = 0;
    virtual Ref<ISelectSet> SelectSet() = 0;
    // The half-width of the drawing's standard gap, in model units.
    virtual double StandardGap() = 0;
};

// Repaint is called by name (HasRepaint).
class IWindow : public virtual Object {
  public:
    virtual void PixelToModel(std::int32_t px, std::int32_t py, double& x, double& y) = 0;
};

class IRibbonControl : public virtual Object {
  public:
    // The control hosted here.
    virtual Ref<platform::Object> Object() = 0;
};

class IRibbonControls : public virtual Object {
  public:
    // 1-based.
    virtual Ref<IRibbonControl> Item(std::int16_t index) = 0;
};

class IRibbonBar : public virtual Object {
  public:
    virtual Ref<IRibbonControls> Controls() = 0;
};

class IRibbonBars : public virtual Object {
  public:
    virtual Ref<IRibbonBar> Item(const std::string& key) = 0;
};

class IEngineApplication : public virtual Object {
  public:
    virtual std::int32_t DisplayStyle() = 0;
    virtual std::int32_t VertexStyle() = 0;
    virtual std::string StatusPrompt() = 0;
    virtual void SetStatusPrompt(const std::string& text) = 0;
    virtual Ref<IDocument> ActiveDocument() = 0;
    virtual Ref<Object> ActiveWindow() = 0;
    virtual Ref<IGeometryFactory> GeometryFactory() = 0;
    virtual Ref<IDynamicDisplay> DynamicDisplay() = 0;
    virtual Ref<IRibbonBars> RibbonBars() = 0;
};

}  // namespace morvane::platform
