// An X server of the test's own (Xvfb), on a display number it picks itself, so that tests of
// real windows never meet each other or the user's display.
#pragma once

#include <string>
#include <sys/types.h>

namespace nalvtest {

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // False when Xvfb is not installed or does not come up. screen is WIDTHxHEIGHTxDEPTH.
    bool Start(const char* screen = "1280x800x24");

    // ":N", for DISPLAY; empty before a successful start.
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// ":N" for a display number that no X server has taken (no socket, no lock file), for runs
// that must meet a display server that does not answer.
std::string DeadDisplay();

} // namespace nalvtest
