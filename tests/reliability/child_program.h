// The container and the simulator as child processes of a reliability test: a program folder
// of the test's own with both control modules registered in it, and the page that embeds the
// control.
#pragma once

#include "tests/support/program_folder.h"

#include <chrono>
#include <string>
#include <vector>

namespace reltest {

using ChildResult = nalvtest::ProgramRun;

// The folder is made on construction (the tests hold one inside a test body), and the
// environment points the children there for as long as the object lives.
class ProgramFolder : public nalvtest::ProgramFolder {
public:
    // Throws when the temporary folder cannot be made.
    ProgramFolder();

    // Runs `nalvweb register` for both modules; the two results.
    std::vector<ChildResult> RegisterModules();
    ChildResult Nalvweb(const std::vector<std::string>& args,
                        std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        return Run(NALVWEB_PATH, args, limit);
    }
    // All the viewer module logged so far.
    std::string ViewerLog() const;
};

// A page that embeds NALVWEB with the seven params.
std::string ControlPage(const std::string& ipAddr, int port, const std::string& user,
                        const std::string& password);

} // namespace reltest
