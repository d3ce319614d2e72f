// The end-to-end fixture: nalvweb as a child process in a program folder of each test's own,
// both control modules registered there by nalvweb itself, and a check that no secret ever
// shows in anything the programs printed or logged.
#pragma once

#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

using Outcome = nalvtest::ProgramRun;

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override;
    // Fails the test when a secret given to forbid() appears in any output or log gathered.
    void TearDown() override;

    // Registers NALVWEB.OCX and the viewer module with nalvweb register.
    void register_modules();

    // Starts nalvweb with args (and optionally in folder cwd); finish() collects it.
    pid_t spawn(std::vector<std::string> args, const std::filesystem::path& cwd = {}) {
        return programs_.Spawn(NALVWEB_PATH, std::move(args), cwd);
    }
    // Starts a shell running command, for a pipe into nalvweb; finish() collects it.
    pid_t spawn_shell(const std::string& command) {
        return programs_.Spawn("/bin/sh", {"-c", command});
    }
    // What a child of spawn printed on its standard error so far.
    std::string err_so_far(pid_t pid) const;
    // Waits for the child, killing it (a failure) after limit, and gathers its output.
    Outcome finish(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(45));
    Outcome nalvweb(std::vector<std::string> args, const std::filesystem::path& cwd = {}) {
        return finish(spawn(std::move(args), cwd));
    }

    // The file that holds what a child of spawn() printed on its standard output so far.
    std::string out_file(pid_t pid) const { return programs_.OutFile(pid); }

    // A file in the test's folder holding text; its path.
    std::string write_file(const std::string& name, const std::string& text) const {
        return programs_.Write(name, text);
    }

    // The lines the viewer module logged so far (its NALVWEB_VIEWER_LOG).
    std::vector<std::string> viewer_log() const;

    // Text that must never appear in what the programs printed or logged.
    void forbid(const std::string& secret) { secrets_.push_back(secret); }
    // Adds text another program printed (a proxy's or the simulator's log) to the check.
    void gathered(const std::string& text) { printed_.push_back(text); }

    std::filesystem::path dir() const { return programs_.Path(); }

private:
    nalvtest::ProgramFolder programs_;
    std::vector<std::string> secrets_;
    std::vector<std::string> printed_;
};

// True when haystack holds needle.
inline bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

} // namespace e2e
