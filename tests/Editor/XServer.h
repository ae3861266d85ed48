#pragma once

#include <sys/types.h>

#include <string>

namespace morvane::editor::testing {

// A private X server (Xvfb) on a display it picks itself, stopped with this object.
class XServer {
  public:
    // Raises std::runtime_error when the server cannot be started.
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", for DISPLAY.
    const std::string& Display() const { return m_display; }

  private:
    pid_t m_pid = -1;
    std::string m_display;
};

}  // namespace morvane::editor::testing
