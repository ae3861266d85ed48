/*
 * Declares fakes of the host's services for tests to hand to the code under test. Each one
 * implements platform interfaces and derives from Fake, which takes the shared journal, the fake's
 * kind and a label. The overrides are the side the code under test calls; the public fields are
 * the side the test uses, to set answers beforehand or read what was received afterwards.
 * Reference fields start empty, so a test must fill those that its code path needs.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ErrorReport.h"
#include "platform/Gap.h"
#include "platform/HostServices.h"
#include "platform/LateBound.h"
#include "platform/Point.h"
#include "support/Fake.h"

// How a test message shows a point, a gap or a report.
namespace morvane::platform {
std::ostream& operator<<(std::ostream& out, const Point& point);
std::ostream& operator<<(std::ostream& out, const Gap& gap);
std::ostream& operator<<(std::ostream& out, const ErrorReport& report);
}  // namespace morvane::platform

namespace morvane::fake {

class HostApplication final : public platform::HasRADApplication,
                              public platform::HasDBServer,
                              public Fake {
  public:
    HostApplication(std::shared_ptr<Journal> journal, std::string label = "HostApplication")
        : Fake(std::move(journal), "HostApplication", std::move(label)) {}

    // Read afresh on each call, so a test may swap them midway.
    platform::Ref<platform::Object> radApplication;
    platform::Ref<platform::Object> dbServer;

    platform::Ref<platform::Object> RADApplication() override;
    platform::Ref<platform::Object> DBServer() override;
};

using Gap = platform::Gap;

// A real ordered list of gaps, 1-based; an index outside 1..Count raises 9.
class GapStore final : public platform::IGapStore,
                       public Fake,
                       public std::enable_shared_from_this<GapStore> {
  public:
    // The label has no default, so whoever makes a store must name it; Journal::CallsOn tells
    // fakes apart by label alone.
    GapStore(std::shared_ptr<Journal> journal, std::string label)
        : Fake(std::move(journal), "GapStore", std::move(label)) {}

    // A test may fill or read this directly without leaving journal entries. Index 1 of the
    // interface is gaps[0].
    std::vector<Gap> gaps;
    // Weak, as the graphic holds its store: a strong one would keep both alive for ever.
    std::weak_ptr<platform::Object> attached;

    std::int32_t Count() override;
    // Keeps the graphic and hands it this store (its SetGaps).
    void Attach(const platform::Ref<platform::Object>& graphic) override;
    void AddGap(double x1, double y1, double x2, double y2) override;
    void RemoveGap(std::int32_t index) override;
    void RemoveAll() override;
    platform::Ref<platform::Object> GetGap(std::int32_t index, double& x1, double& y1, double& x2,
                                           double& y2) override;

  private:
    // RemoveGap and GetGap both turn their index into a position here, so the range check lives in
    // one place.
    std::size_t Position(std::int32_t index) const;
};

class StoreHolder final : public platform::IStoreHolder, public Fake {
  public:
    StoreHolder(std::shared_ptr<Journal> journal, std::string label)
        : Fake(std::move(journal), "StoreHolder", std::move(label)) {}

    // Typed as a plain Object, so a test can hand out a GapStore, some other object or nothing.
    platform::Ref<platform::Object> store;

    platform::Ref<platform::Object> Store() override;
};

// The nine arguments of one ReportError.
using Report = platform::ErrorReport;

class ErrorReporter final : public platform::IErrorReporter, public Fake {
  public:
    ErrorReporter(std::shared_ptr<Journal> journal, std::string label = "ErrorReporter")
        : Fake(std::move(journal), "ErrorReporter", std::move(label)) {}

    // Holds the values as received, oldest first, where the journal has only their text.
    // Journal::Clear does not empty it.
    std::vector<Report> reports;

    void ReportError(const std::string& source, const std::string& description,
                     const std::string& helpFile, std::int32_t helpContext, std::int32_t number,
                     const std::string& procedure, std::int32_t style, std::int32_t reserved1,
                     std::int32_t reserved2) override;

    // One name per report, in order and with repeats kept: reports from A, B and A give three
    // names. Comparing the list therefore checks the number of reports too.
    std::vector<std::string> Procedures() const;
};

// Adds no behaviour of its own; it serves as an identity that can be passed to
// DocumentRecord::Update and found again in `updated`.
class ConnectorRecord final : public platform::IConnectorRecord, public Fake {
  public:
    ConnectorRecord(std::shared_ptr<Journal> journal, std::string label)
        : Fake(std::move(journal), "ConnectorRecord", std::move(label)) {}
};

class DocumentRecord final : public platform::IDocumentRecord, public Fake {
  public:
    DocumentRecord(std::shared_ptr<Journal> journal, std::string label = "DocumentRecord")
        : Fake(std::move(journal), "DocumentRecord", std::move(label)) {}

    // The records given to Update, in order.
    std::vector<platform::Ref<platform::IConnectorRecord>> updated;

    void BeginUpdate() override;
    // Sets `result` to 1 whenever the call is not made to fail, whatever the record is.
    void Update(const platform::Ref<platform::IConnectorRecord>& record,
                std::int32_t& result) override;
    void EndUpdate() override;
};

// Answers the record registered for an object (by identity); empty for any other.
class RecordLookup final : public platform::IRecordLookup, public Fake {
  public:
    RecordLookup(std::shared_ptr<Journal> journal, std::string label = "RecordLookup")
        : Fake(std::move(journal), "RecordLookup", std::move(label)) {}

    // A setup step for tests, not part of the platform interface.
    void Register(const platform::Ref<platform::Object>& object,
                  platform::Ref<platform::Object> record);

    platform::Ref<platform::Object> Query(const platform::Ref<platform::Object>& object) override;

  private:
    // Keyed by bare address: the map keeps the record alive but not the object. The object must
    // outlive its use here, or a new one at the same address would find the old record.
    std::map<const platform::Object*, platform::Ref<platform::Object>> m_records;
};

class DatabaseServer final : public platform::IDatabaseServer, public Fake {
  public:
    DatabaseServer(std::shared_ptr<Journal> journal, std::string label = "DatabaseServer")
        : Fake(std::move(journal), "DatabaseServer", std::move(label)) {}

    // Takes the interface, so a test can supply the RecordLookup fake above or another
    // implementation.
    platform::Ref<platform::IRecordLookup> lookup;

    platform::Ref<platform::IRecordLookup> RecordLookup() override;
};

class MessageBox final : public platform::IMessageBox, public Fake {
  public:
    // An aggregate filled by position, so the fields must keep the order that Show uses when it
    // stores them.
    struct Shown {
        std::string text;
        std::int32_t style;
        std::string title;

        // Compares text, style and title together, so a test can match whole boxes.
        bool operator==(const Shown&) const = default;
    };

    MessageBox(std::shared_ptr<Journal> journal, std::string label = "MessageBox")
        : Fake(std::move(journal), "MessageBox", std::move(label)) {}

    // One entry per Show, in call order.
    std::vector<Shown> shown;
    // The button Show answers (1: OK).
    std::int32_t answer = 1;

    // Returns at once with `answer`, the same for every box until the test changes it.
    std::int32_t Show(const std::string& text, std::int32_t style,
                      const std::string& title) override;
};
std::ostream& operator<<(std::ostream& out, const MessageBox::Shown& shown);

class Screen final : public platform::IScreen, public Fake {
  public:
    Screen(std::shared_ptr<Journal> journal, std::string label = "Screen")
        : Fake(std::move(journal), "Screen", std::move(label)) {}

    // There are 1440 twips to an inch, so 15 per pixel is a screen of 96 pixels per inch.
    double twipsPerPixelX = 15.0;
    double twipsPerPixelY = 15.0;

    double TwipsPerPixelX() override;
    double TwipsPerPixelY() override;
};

}  // namespace morvane::fake
