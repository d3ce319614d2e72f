#include "tests/support/xvfb_server.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace nalvtest {

XvfbServer::~XvfbServer() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

bool XvfbServer::Start(const char* screen) {
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        return false;
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    m_pid = fork();
    if (m_pid == 0) {
        close(fds[0]);
        // -displayfd: the server picks a free display and writes its number once it listens.
        const std::string fd = std::to_string(fds[1]);
        execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen,
              "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (m_pid < 0) {
        close(fds[0]);
        return false;
    }
    // The server writes the number and then, in a second write, the line end; it dies when that
    // second write finds the pipe closed, so the pipe stays open until the whole line is here.
    std::string line;
    char chunk[16];
    while (line.find('\n') == std::string::npos && line.size() < 64) {
        const ssize_t got = read(fds[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        line.append(chunk, static_cast<size_t>(got));
    }
    close(fds[0]);
    if (line.find('\n') == std::string::npos)
        return false;
    // Built without copying a literal in (`":" + std::to_string(...)` or `= ":"`), which GCC 12
    // takes for an overlapping copy in optimised builds (a -Wrestrict false positive).
    m_display.assign(1, ':');
    m_display += std::to_string(std::atoi(line.c_str()));
    return true;
}

std::string DeadDisplay() {
    for (int number = 190;; ++number) {
        const std::string n = std::to_string(number);
        if (access(("/tmp/.X11-unix/X" + n).c_str(), F_OK) != 0 &&
            access(("/tmp/.X" + n + "-lock").c_str(), F_OK) != 0)
            return ":" + n;
    }
}

} // namespace nalvtest
