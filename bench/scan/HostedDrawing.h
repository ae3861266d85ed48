#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "Engine/CommandControl.h"
#include "Engine/MouseControl.h"
#include "Host/records/DatabaseServer.h"
#include "Host/records/GapDatabase.h"
#include "Host/session/EngineDrawing.h"
#include "Host/session/ErrorReporter.h"
#include "Host/session/HostApplication.h"
#include "Host/session/MessageBox.h"
#include "Host/session/Screen.h"
#include "command/Gapping.h"
#include "command/GappingParts.h"

namespace morvane::bench {

// A drawing file loaded through the host into the engine, with the gapping command
// started on it as morvane-host starts it. Connectors let go are recorded in an
// SQLite file of its own, removed afterwards. The ribbon bar holds no bar: neither
// binding nor the scan needs one.
class HostedDrawing {
  public:
    explicit HostedDrawing(const std::filesystem::path& file);
    ~HostedDrawing();
    HostedDrawing(const HostedDrawing&) = delete;
    HostedDrawing& operator=(const HostedDrawing&) = delete;

    Gapping& Command() { return *m_command; }
    GappingParts& Parts() { return *m_parts; }
    const host::EngineDrawing& Engine() const { return *m_drawing; }
    const host::ErrorReporter& Errors() const { return *m_reporter; }
    const host::MessageBox& Messages() const { return *m_messageBox; }

  private:
    std::filesystem::path m_databaseFile;
    std::unique_ptr<host::EngineDrawing> m_drawing;
    platform::Ref<host::ErrorReporter> m_reporter = std::make_shared<host::ErrorReporter>();
    platform::Ref<host::MessageBox> m_messageBox = std::make_shared<host::MessageBox>();
    platform::Ref<host::DatabaseServer> m_server;
    platform::Ref<host::HostApplication> m_application;
    platform::Ref<engine::CommandControl> m_commandControl;
    platform::Ref<engine::MouseControl> m_mouseControl;
    platform::Ref<Gapping> m_command;
    std::unique_ptr<GappingParts> m_parts;
};

}  // namespace morvane::bench
