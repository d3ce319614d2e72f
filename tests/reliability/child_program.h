// The container and the simulator as child processes of a test: each run gets a folder of its
// own holding the registry, the viewer's log and the picture folder, and its output is kept.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace reltest {

struct ChildResult {
    // -1 when the program did not exit by itself (a signal, or killed at the time limit).
    int exit_code = -1;
    std::string out;
    std::string err;
    std::chrono::milliseconds elapsed{0};
};

// A temporary folder with both control modules registered in its own registry file. The
// environment variables point the children there for as long as the object lives.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // Runs `nalvweb register` for both modules; the two results.
    std::vector<ChildResult> register_modules();

    // Starts program with args, output into files of this folder; wait() collects it.
    pid_t spawn(const std::string& program, const std::vector<std::string>& args);
    // Waits for pid, killing it after limit, and reads what it printed.
    ChildResult wait(pid_t pid, std::chrono::milliseconds limit);
    ChildResult nalvweb(const std::vector<std::string>& args,
                        std::chrono::milliseconds limit = std::chrono::seconds(30));

    std::string write(const std::string& name, const std::string& text) const;
    const std::filesystem::path& path() const { return m_path; }
    std::string viewer_log() const;

private:
    std::filesystem::path m_path;
    int m_runs = 0;
    std::vector<std::pair<pid_t, int>> m_children;
};

// A page that embeds NALVWEB with the seven params.
std::string control_page(const std::string& ipAddr, int port, const std::string& user,
                         const std::string& password);

std::string slurp(const std::filesystem::path& path);

} // namespace reltest
