/*
 * Runs tinyproxy as a child process with a configuration written to a scratch folder, and treats
 * it as ready once it accepts a connection. A negative m_pid means that no proxy is running. Log
 * reads from the scratch folder, so it has to be called before Stop, which removes that folder.
 */
#include "tests/support/forward_proxy.h"

#include "tests/support/loopback_listener.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace nalvtest {
namespace {

bool Accepts(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// Looks in four fixed folders and takes the first executable match; PATH is not consulted. An
// empty string means none was found.
std::string FindTinyproxy() {
    for (const char* dir : {"/usr/bin", "/usr/sbin", "/usr/local/bin", "/usr/local/sbin"}) {
        const std::string path = std::string(dir) + "/tinyproxy";
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    return {};
}

} // namespace

ForwardProxy::~ForwardProxy() {
    Stop();
}

bool ForwardProxy::Start() {
    const std::string program = FindTinyproxy();
    if (program.empty()) {
        m_error = "tinyproxy is not installed";
        return false;
    }
    if (!m_scratch.Make("nalv-proxy")) {
        m_error = "no temporary folder";
        return false;
    }
    m_folder = m_scratch.Path();
    for (int attempt = 0; attempt < 5 && m_pid < 0; ++attempt) {
        // A port the system just handed out and took back; the proxy binds it a moment later.
        m_port = UnusedLoopbackPort();
        const std::string config = m_folder + "/tinyproxy.conf";
        // The temporary stream closes at the end of this statement, so the configuration is
        // complete on disk before the proxy is spawned.
        std::ofstream(config) << "Port " << m_port << "\nListen 127.0.0.1\nTimeout 10\n"
                              << "Allow 127.0.0.1\nMaxClients 50\nLogLevel Info\n"
                              << "LogFile \"" << m_folder << "/tinyproxy.log\"\n";
        // The -d option keeps tinyproxy in the foreground, so the spawned pid is the proxy itself
        // and can be signalled and waited for.
        const char* argv[] = {program.c_str(), "-d", "-c", config.c_str(), nullptr};
        pid_t pid = -1;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv),
                        environ) != 0) {
            m_error = "tinyproxy could not be started";
            return false;
        }
        bool exited = false;
        // 200 rounds of 10 ms give each attempt about two seconds.
        for (int i = 0; i < 200 && !exited; ++i) {
            if (Accepts(m_port)) {
                m_pid = pid;
                break;
            }
            // It ends at once when the port was taken meanwhile: then try another.
            exited = waitpid(pid, nullptr, WNOHANG) == pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A child that still runs without answering is killed and reaped before the next attempt.
        // One that exited was already reaped by the polling waitpid.
        if (m_pid < 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    if (m_pid < 0)
        m_error = "tinyproxy did not come up";
    return m_pid >= 0;
}

void ForwardProxy::Stop() {
    // Stop may run twice, as when the destructor follows an explicit call. The test also keeps -1
    // away from kill, where it would signal every process it may reach.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    m_scratch.Remove();
    m_folder.clear();
}

std::string ForwardProxy::Log() const {
    std::ifstream in(m_folder + "/tinyproxy.log");
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace nalvtest
