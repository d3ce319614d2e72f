#include "tests/reliability/child_program.h"

#include "control/nalvweb_ids.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace reltest {

std::string slurp(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

ProgramFolder::ProgramFolder() {
    char folder[] = "/tmp/nalv-rel-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    m_path = folder;
    setenv("NALVWEB_REGISTRY", (m_path / "registry.reg").c_str(), 1);
    setenv("NALVWEB_VIEWER_LOG", (m_path / "viewer.log").c_str(), 1);
    setenv("NALVWEB_PICTURES", (m_path / "pictures").c_str(), 1);
}

ProgramFolder::~ProgramFolder() {
    unsetenv("NALVWEB_REGISTRY");
    unsetenv("NALVWEB_VIEWER_LOG");
    unsetenv("NALVWEB_PICTURES");
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<ChildResult> ProgramFolder::register_modules() {
    return {nalvweb({"register", NALVWEB_OCX_PATH}), nalvweb({"register", VIEWER_OCX_PATH})};
}

pid_t ProgramFolder::spawn(const std::string& program, const std::vector<std::string>& args) {
    const int n = m_runs++;
    const std::string out = (m_path / ("out" + std::to_string(n))).string();
    const std::string err = (m_path / ("err" + std::to_string(n))).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words = args;
    words.insert(words.begin(), program);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    m_children.emplace_back(pid, n);
    return pid;
}

ChildResult ProgramFolder::wait(pid_t pid, std::chrono::milliseconds limit) {
    ChildResult result;
    if (pid < 0)
        return result;
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > limit) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (const auto& [child, n] : m_children) {
        if (child == pid) {
            result.out = slurp(m_path / ("out" + std::to_string(n)));
            result.err = slurp(m_path / ("err" + std::to_string(n)));
        }
    }
    return result;
}

ChildResult ProgramFolder::nalvweb(const std::vector<std::string>& args,
                                   std::chrono::milliseconds limit) {
    return wait(spawn(NALVWEB_PATH, args), limit);
}

std::string ProgramFolder::write(const std::string& name, const std::string& text) const {
    const std::filesystem::path file = m_path / name;
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

std::string ProgramFolder::viewer_log() const {
    return slurp(m_path / "viewer.log");
}

std::string control_page(const std::string& ipAddr, int port, const std::string& user,
                         const std::string& password) {
    auto param = [](const std::string& name, const std::string& value) {
        return "<param name=\"" + name + "\" value=\"" + value + "\">\n";
    };
    return std::string("<html><body>\n<object classid=\"clsid:") + NALVWEB_CLSID_TEXT +
           "\" width=\"929\" height=\"576\">\n" + param("strIpAddr", ipAddr) +
           param("iHttpPort", std::to_string(port)) + param("strIpAddrProxy", "") +
           param("iHttpPortProxy", "0") + param("strUserID", user) + param("strUserPWD", password) +
           param("iSvrID", "0") + "</object>\n</body></html>\n";
}

} // namespace reltest
