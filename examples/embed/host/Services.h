#pragma once

#include <morvane/platform/HostServices.h>
#include <morvane/platform/LateBound.h>

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Drawing.h"
#include "engine/Plane.h"

// The services the example host gives the command: gap stores, error reports, message
// boxes, the screen, and a database that records each connector's gaps.
namespace embed {

using morvane::platform::Gap;

// A connector's gaps, 1-based as the command counts them.
class GapStore final : public platform::IGapStore, public std::enable_shared_from_this<GapStore> {
  public:
    const std::vector<Gap>& Gaps() const { return m_gaps; }

    std::int32_t Count() override { return static_cast<std::int32_t>(m_gaps.size()); }
    void Attach(const Ref<Object>& graphic) override;
    void AddGap(double x1, double y1, double x2, double y2) override;
    void RemoveGap(std::int32_t index) override;
    void RemoveAll() override { m_gaps.clear(); }
    Ref<Object> GetGap(std::int32_t index, double& x1, double& y1, double& x2, double& y2) override;

  private:
    std::size_t Index(std::int32_t index) const;

    std::vector<Gap> m_gaps;
};

class StoreHolder final : public platform::IStoreHolder {
  public:
    Ref<Object> Store() override { return std::make_shared<GapStore>(); }
};

// Writes every report as one line and keeps count.
class ErrorReporter final : public platform::IErrorReporter {
  public:
    explicit ErrorReporter(std::ostream& out) : m_out(out) {}

    int Reports() const { return m_reports; }

    void ReportError(const std::string& source, const std::string& description,
                     const std::string& helpFile, std::int32_t helpContext, std::int32_t number,
                     const std::string& procedure, std::int32_t style, std::int32_t reserved1,
                     std::int32_t reserved2) override;

  private:
    std::ostream& m_out;
    int m_reports = 0;
};

// Shows the text and answers OK, as a box the user closed at once.
class MessageBox final : public platform::IMessageBox {
  public:
    explicit MessageBox(std::ostream& out) : m_out(out) {}
    std::int32_t Show(const std::string& text, std::int32_t style,
                      const std::string& title) override;

  private:
    std::ostream& m_out;
};

class Screen final : public platform::IScreen {
  public:
    double TwipsPerPixelX() override { return kTwipsPerPixel; }
    double TwipsPerPixelY() override { return kTwipsPerPixel; }

  private:
    static constexpr double kTwipsPerPixel = 15.0;
};

// What the database holds: each connector's gaps, by the connector's name.
using Records = std::map<std::string, std::vector<Gap>>;

class ConnectorRecord final : public platform::IConnectorRecord {
  public:
    ConnectorRecord(std::string name, std::vector<Gap> gaps)
        : m_name(std::move(name)), m_gaps(std::move(gaps)) {}

    const std::string& Name() const { return m_name; }
    const std::vector<Gap>& Gaps() const { return m_gaps; }

  private:
    std::string m_name;
    std::vector<Gap> m_gaps;
};

class DatabaseServer;

// One update: written between BeginUpdate and EndUpdate, kept only at EndUpdate.
class DocumentRecord final : public platform::IDocumentRecord {
  public:
    explicit DocumentRecord(Ref<DatabaseServer> server) : m_server(std::move(server)) {}

    void BeginUpdate() override;
    void Update(const Ref<platform::IConnectorRecord>& record, std::int32_t& result) override;
    void EndUpdate() override;

  private:
    Ref<DatabaseServer> m_server;
    std::optional<Records> m_pending;
};

class DatabaseServer final : public platform::IDatabaseServer,
                             public platform::IRecordLookup,
                             public std::enable_shared_from_this<DatabaseServer> {
  public:
    explicit DatabaseServer(Ref<Document> document) : m_document(std::move(document)) {}

    const Records& Recorded() const { return m_records; }
    void Keep(Records records) { m_records = std::move(records); }

    Ref<platform::IRecordLookup> RecordLookup() override { return shared_from_this(); }
    Ref<Object> Query(const Ref<Object>& object) override;

  private:
    Ref<Document> m_document;
    Records m_records;
};

// What the command control answers as its application: the engine and the database.
class HostApplication final : public platform::HasRADApplication, public platform::HasDBServer {
  public:
    HostApplication(Ref<Object> engine, Ref<DatabaseServer> database)
        : m_engine(std::move(engine)), m_database(std::move(database)) {}

    Ref<Object> RADApplication() override { return m_engine; }
    Ref<Object> DBServer() override { return m_database; }

  private:
    Ref<Object> m_engine;
    Ref<DatabaseServer> m_database;
};

}  // namespace embed
