#pragma once

#include "platform/LateBound.h"
#include "platform/Object.h"

namespace morvane::host {

// What the command control answers as its application: it leads to the engine
// application and to the database server.
class HostApplication final : public platform::HasRADApplication, public platform::HasDBServer {
  public:
    HostApplication(platform::Ref<platform::Object> engineApplication,
                    platform::Ref<platform::Object> databaseServer)
        : m_engineApplication(std::move(engineApplication)),
          m_databaseServer(std::move(databaseServer)) {}

    platform::Ref<platform::Object> RADApplication() override { return m_engineApplication; }
    platform::Ref<platform::Object> DBServer() override { return m_databaseServer; }

  private:
    platform::Ref<platform::Object> m_engineApplication;
    platform::Ref<platform::Object> m_databaseServer;
};

}  // namespace morvane::host
