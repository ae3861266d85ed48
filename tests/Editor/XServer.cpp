/*
 * Runs Xvfb as a child process for as long as the object lives. The constructor forks, lets the
 * server choose a display, and blocks until its number arrives through a pipe, so a constructed
 * object has a display name ready. The destructor ends the child and waits for it.
 */
#include "XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace morvane::editor::testing {

namespace {

// Limits each wait for the next character, not the whole start.
constexpr int kStartTimeoutMs = 20000;

}  // namespace

XServer::XServer() {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        throw std::runtime_error("Xvfb: no pipe");
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(pipeEnds[0]);
        // The write end stays open across exec, so Xvfb can be given its descriptor number.
        const std::string fd = std::to_string(pipeEnds[1]);
        // Its own display, told through the pipe; no other listener than its socket.
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                 "1600x1200x24", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    if (m_pid < 0) {
        ::close(pipeEnds[0]);
        throw std::runtime_error("Xvfb: cannot fork");
    }
    std::string number;
    pollfd wait{pipeEnds[0], POLLIN, 0};
    // Ends at the newline, after a silent timeout, or at end of file. The last comes when the
    // child exits without writing, and only because the parent has closed its own write end.
    while (::poll(&wait, 1, kStartTimeoutMs) > 0) {
        char c = 0;
        if (::read(pipeEnds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    ::close(pipeEnds[0]);
    // No destructor runs after a constructor throws, so the child is killed and reaped here.
    if (number.empty()) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    }
    m_display = ":" + number;
}

XServer::~XServer() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
}

}  // namespace morvane::editor::testing
