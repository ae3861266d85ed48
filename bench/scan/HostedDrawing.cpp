/*
 * Loads a drawing file into the engine and starts the gapping command on it, with a temporary
 * SQLite database behind it for the records. The constructor builds from the bottom up: database,
 * drawing, server, application, controls, command and its parts. The destructor ends the command
 * if it is still running, then lets these go in the opposite order and deletes the database.
 */
#include "HostedDrawing.h"

#include <unistd.h>

#include <system_error>

#include "Host/drawing/DrawingFile.h"
#include "Host/session/HostSession.h"
#include "resources/Pictures.h"

namespace morvane::bench {

namespace {

// SQLite may keep -wal and -shm files beside the database, so they go with it. A file that does
// not exist is no error here.
void RemoveDatabase(const std::filesystem::path& file) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(file.string() + suffix, ignored);
    }
}

}  // namespace

HostedDrawing::HostedDrawing(const std::filesystem::path& file)
    : m_databaseFile(std::filesystem::temp_directory_path() /
                     ("morvane-scan-bench-" + std::to_string(::getpid()) + ".sqlite")) {
    // A file left by an earlier process with the same id would bring in old records, so it goes
    // before the database is opened.
    RemoveDatabase(m_databaseFile);
    auto database = std::make_shared<host::GapDatabase>(m_databaseFile.string());
    // The same absolute path serves to look up the recorded gaps, to read the records and to name
    // the document to the server.
    const std::string document = std::filesystem::absolute(file).string();
    m_drawing = std::make_unique<host::EngineDrawing>(host::LoadDrawing(file),
                                                      database->Recorded(document));
    m_drawing->Application()->EngineRibbonBars()->Add("Gapping")->EngineControls()->Add(nullptr);
    m_server = std::make_shared<host::DatabaseServer>(
        database, m_drawing->Document(), document,
        [this](const platform::Ref<platform::IConnector>& connector) {
            // Reads m_drawing through this, so the drawing must outlive the server. The destructor
            // resets the server itself and leaves the drawing to member destruction.
            return m_drawing->IdOf(connector);
        },
        host::ReadRecords(database->Read(document)));
    m_application = std::make_shared<host::HostApplication>(m_drawing->Application(), m_server);
    m_commandControl = std::make_shared<engine::CommandControl>(m_application, m_reporter);
    m_mouseControl = std::make_shared<engine::MouseControl>(m_drawing->Application(), m_reporter);
    const GappingSite site{m_commandControl, m_mouseControl, m_reporter, m_messageBox,
                           std::make_shared<host::Screen>()};
    m_command = std::make_shared<Gapping>(site);
    m_parts =
        std::make_unique<GappingParts>(m_command->State(), site, EnabledButtons(), *m_command);
    m_command->Command_Initialize(std::make_shared<host::HostCommand>());
    m_commandControl->RaiseInitialize();
}

HostedDrawing::~HostedDrawing() {
    if (!m_commandControl->Done()) {
        m_commandControl->RaiseTerminate();
    }
    // Everything that holds the database server goes before its file.
    m_parts.reset();
    m_command.reset();
    m_mouseControl.reset();
    m_commandControl.reset();
    m_application.reset();
    m_server.reset();
    RemoveDatabase(m_databaseFile);
}

}  // namespace morvane::bench
