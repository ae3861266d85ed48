/*
 * Opens a drawing with its recorded gaps, records changed connectors and saves the result. Both
 * constructors end in Open, which reads the database first, builds the engine's drawing from what
 * was found, and then sets the database server over the engine's document. Record goes through
 * that server, Save through the engine alone.
 */
#include "Host/session/BatchDrawing.h"

#include "Host/drawing/DrawingFile.h"
#include "Host/drawing/DrawingUnits.h"
#include "Host/records/DatabasePaths.h"
#include "Host/records/OpenedRecords.h"
#include "Host/records/Recorder.h"
#include "Host/session/GapRefresh.h"
#include "platform/AutomationError.h"

namespace morvane::host {

BatchDrawing::BatchDrawing(const std::string& file, const std::string& database,
                           std::ostream& diagnostics, const std::optional<std::string>& user)
    : m_diagnostics(diagnostics) {
    EngineEntries entries;
    const Drawing drawing = LoadDrawing(file, entries);
    Open(drawing, std::move(entries), file, database, user);
}

BatchDrawing::BatchDrawing(const Drawing& drawing, const std::string& file,
                           const std::string& database, std::ostream& diagnostics,
                           const std::optional<std::string>& user)
    : m_diagnostics(diagnostics) {
    Open(drawing, EngineEntries::Of(drawing), file, database, user);
}

void BatchDrawing::Open(const Drawing& drawing, EngineEntries entries, const std::string& file,
                        const std::string& database, const std::optional<std::string>& user) {
    const std::string path = DocumentKey(drawing, file);
    auto gaps = std::make_shared<GapDatabase>(database);
    if (user) {
        gaps->SetUser(*user);
    }
    // This comes before the entries are moved into the engine's drawing, since the gaps the file
    // itself holds are taken from them.
    OpenedRecords opened = ReadAtOpen(*gaps, path, entries.OwnGaps(), m_diagnostics);
    m_engine = std::make_unique<EngineDrawing>(drawing, std::move(entries), opened.recorded);
    m_halfGap = m_engine->Document()->StandardGap();
    // A unit without a known length counts as one metre.
    m_metresPerUnit = host::MetresPerUnit(drawing.units).value_or(1.0);
    m_server = std::make_shared<DatabaseServer>(
        std::move(gaps), m_engine->Document(), path,
        [this](const platform::Ref<platform::IConnector>& connector) {
            // The lambda holds `this`, so the server may ask it only while this object lives where
            // it was made.
            return m_engine->IdOf(connector);
        },
        std::move(opened.read));
    m_server->SetCrossings(CrossingsOn(*m_engine));
}

bool BatchDrawing::Record(const std::vector<std::uint32_t>& places) {
    const auto& objects = Sheet().AllObjects();
    std::vector<platform::Ref<platform::Object>> connectors;
    connectors.reserve(places.size());
    // Each place indexes the sheet's objects with no range check here, so it must come from this
    // same sheet.
    for (const std::uint32_t place : places) {
        connectors.push_back(objects[place]);
    }
    // Only an AutomationError becomes false; anything else thrown passes to the caller.
    try {
        RecordConnectors(*m_server, m_engine->Document(), connectors);
        return true;
    } catch (const platform::AutomationError& error) {
        m_diagnostics << "morvane-host: the gaps could not be recorded: " << error.Description()
                      << '\n';
        return false;
    }
}

void BatchDrawing::Save(const std::string& file) const {
    SaveDrawing(m_engine->Current(), file);
}

}  // namespace morvane::host
