// The end-to-end fixture: the real programs as child processes with a registry, a viewer log
// and a picture folder of their own in a temporary folder, both control modules registered
// there by nalvweb itself, and a check that no secret ever shows in anything they printed.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e {

struct Outcome {
    // -1 when the program did not exit normally (killed by a signal or the time limit).
    int exit_code = -1;
    std::string out;
    std::string err;
    std::chrono::milliseconds elapsed{0};
};

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override;
    // Fails the test when a secret given to forbid() appears in any output or log gathered.
    void TearDown() override;

    // Registers NALVWEB.OCX and the viewer module with nalvweb register.
    void register_modules();

    // Starts nalvweb with args (and optionally in folder cwd); finish() collects it.
    pid_t spawn(std::vector<std::string> args, const std::filesystem::path& cwd = {});
    // Waits for the child, killing it (a failure) after limit, and gathers its output.
    Outcome finish(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(45));
    Outcome nalvweb(std::vector<std::string> args, const std::filesystem::path& cwd = {});

    // A file in the test's folder holding text; its path.
    std::string write_file(const std::string& name, const std::string& text) const;

    // The lines the viewer module logged so far (its NALVWEB_VIEWER_LOG).
    std::vector<std::string> viewer_log();

    // Text that must never appear in what the programs printed or logged.
    void forbid(const std::string& secret) { secrets_.push_back(secret); }
    // Adds text another program printed (a proxy's or the simulator's log) to the check.
    void gathered(const std::string& text) { printed_.push_back(text); }

    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::vector<std::string> secrets_;
    std::vector<std::string> printed_;
    int runs_ = 0;
    // The number of each child's output files.
    std::map<pid_t, int> children_;
};

// The PNG file's width and height; zeros when it is not one.
std::pair<int, int> png_size(const std::filesystem::path& path);

// The whole file, or empty when it cannot be read.
std::string slurp(const std::filesystem::path& path);

// True when haystack holds needle.
inline bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

} // namespace e2e
