// The system's programs as child processes of a test, in a scratch folder of the test's own:
// they find their registry, the viewer's log and the picture folder there, and what each run
// printed is kept in files of the folder and read back when it ends.
#pragma once

#include "tests/support/scratch_folder.h"

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace nalvtest {

// What one child program did.
struct ProgramRun {
    // -1 when the program did not exit by itself (a signal, or killed at the time limit).
    int exit_code = -1;
    std::string out;
    std::string err;
    std::chrono::milliseconds elapsed{0};
};

class ProgramFolder {
public:
    // Makes the folder "PREFIX-XXXXXX" and points the children's NALVWEB_REGISTRY,
    // NALVWEB_VIEWER_LOG and NALVWEB_PICTURES into it; false when it cannot be made.
    bool Make(const char* prefix);

    // Starts program with args in folder cwd (this process's own when empty), its input empty
    // and its output going to files of the folder; the child, or -1 (a test failure).
    pid_t Spawn(const std::string& program, std::vector<std::string> args,
                const std::string& cwd = {});
    // Waits for a child of Spawn, killing it after limit (a test failure), and reads what it
    // printed; an empty run for -1 or any process Spawn did not start.
    ProgramRun Wait(pid_t pid, std::chrono::milliseconds limit);
    ProgramRun Run(const std::string& program, std::vector<std::string> args,
                   std::chrono::milliseconds limit) {
        return Wait(Spawn(program, std::move(args)), limit);
    }

    // The file that holds what a child of Spawn printed on its standard output so far.
    std::string OutFile(pid_t pid) const;
    // The same for its standard error.
    std::string ErrFile(pid_t pid) const;
    // A file in the folder holding text; its path.
    std::string Write(const std::string& name, const std::string& text) const;
    // The path of a file in the folder.
    std::string File(const std::string& name) const { return m_folder.File(name); }
    const std::string& Path() const { return m_folder.Path(); }

private:
    struct Child {
        std::string program;
        int run = 0;
    };
    std::string RunFile(const char* stream, int run) const;

    ScratchFolder m_folder;
    int m_runs = 0;
    std::map<pid_t, Child> m_children;
};

} // namespace nalvtest
