// A known password given to every program of the system (the simulator in its environment, in a
// password file and on its command line; the container through a page's params and through the
// simulator's own page address) must never show in anything they print or write, in clear or as
// the Base64 of an Authorization line.
#include "net/base64.h"
#include "tests/reliability/child_program.h"
#include "tests/support/read_file.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace reltest {
namespace {

constexpr char kUser[] = "admin";
constexpr char kPassword[] = "Qz7-secret-9w";

// The simulator's port from its first line "listening on http://127.0.0.1:PORT/".
int WaitForListening(const std::string& out) {
    const std::regex line("listening on http://127\\.0\\.0\\.1:([0-9]+)/");
    for (int i = 0; i < 500; ++i) {
        std::smatch match;
        const std::string text = nalvtest::ReadFile(out);
        if (std::regex_search(text, match, line))
            return std::stoi(match[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

// Kills the simulators a failed assertion leaves running; the test clears each one it waits for.
struct StopLeftovers {
    std::vector<pid_t>& pids;
    ~StopLeftovers() {
        for (pid_t pid : pids) {
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    }
};

TEST(Secrets, NoProgramPrintsOrWritesThePassword) {
    ProgramFolder folder;
    std::vector<std::string> written;
    for (const ChildResult& registered : folder.RegisterModules()) {
        ASSERT_EQ(registered.exit_code, 0) << registered.err;
        written.push_back(registered.out + registered.err);
    }
    // The simulator once for each way of giving it the password. The variable is set only while
    // its simulator is spawned, so that no run of the container inherits it.
    const std::string password_file = folder.Write("dvr-password", std::string(kPassword) + "\n");
    const std::vector<std::vector<std::string>> forms = {
        {}, {"--password-file", password_file}, {"--password", kPassword}};
    std::vector<pid_t> simulators;
    const StopLeftovers leftovers{simulators};
    for (const std::vector<std::string>& form : forms) {
        std::vector<std::string> args = {"--port", "0", "--user", kUser};
        args.insert(args.end(), form.begin(), form.end());
        if (form.empty())
            setenv("NALVWEB_DVR_PASSWORD", kPassword, 1);
        simulators.push_back(folder.Spawn(NALVWEB_DVR_PATH, args));
        unsetenv("NALVWEB_DVR_PASSWORD");
        ASSERT_GT(simulators.back(), 0);
    }
    std::vector<int> ports;
    for (std::size_t i = 0; i < simulators.size(); ++i) {
        ports.push_back(WaitForListening(folder.OutFile(simulators[i])));
        ASSERT_GT(ports.back(), 0) << "simulator " << i;
    }

    // Camera 1 and 1 Select go to the DVR; PC Recording and Capture reach the viewer, whose log
    // is searched too. Each simulator gets a page; one run with a wrong password makes the DVR
    // refuse, and one takes the account from the page's address.
    const std::string script = folder.Write(
        "keys.txt", "click 5000\nwait 100\nclick 5040\nwait 100\nclick 5030\nwait 100\n"
                    "click 5050\nwait 600\nquit\n");
    std::vector<std::string> targets;
    for (std::size_t i = 0; i < ports.size(); ++i)
        targets.push_back(folder.Write("page" + std::to_string(i) + ".html",
                                       ControlPage("127.0.0.1", ports[i], kUser, kPassword)));
    targets.push_back(folder.Write(
        "wrong.html", ControlPage("127.0.0.1", ports[0], kUser, std::string(kPassword) + "x")));
    targets.push_back(std::string("http://") + kUser + ":" + kPassword +
                      "@127.0.0.1:" + std::to_string(ports[0]) + "/");
    for (const std::string& target : targets) {
        const ChildResult run = folder.Nalvweb({"open", target, "--headless", "--script", script});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        written.push_back(run.out + run.err);
    }
    // A page address that cannot be reached reports its failure without the account in it.
    const ChildResult unreachable = folder.Nalvweb(
        {"open", std::string("http://") + kUser + ":" + kPassword + "@127.0.0.1:1/", "--headless"});
    EXPECT_NE(unreachable.exit_code, 0);
    written.push_back(unreachable.out + unreachable.err);

    for (std::size_t i = 0; i < simulators.size(); ++i) {
        kill(simulators[i], SIGTERM);
        const ChildResult simulator = folder.Wait(simulators[i], std::chrono::seconds(10));
        simulators[i] = -1;
        EXPECT_EQ(simulator.exit_code, 0) << "simulator " << i;
        EXPECT_NE(simulator.out.find("key 0xa1"), std::string::npos) << "simulator " << i;
        // Only the password on the command line earns the warning, one line naming the safe forms.
        if (i == 2) {
            EXPECT_NE(simulator.err.find("visible to every local user"), std::string::npos);
            EXPECT_NE(simulator.err.find("--password-file"), std::string::npos);
            EXPECT_NE(simulator.err.find("NALVWEB_DVR_PASSWORD"), std::string::npos);
        } else {
            EXPECT_EQ(simulator.err, "") << "simulator " << i;
        }
        written.push_back(simulator.out + simulator.err);
    }
    written.push_back(folder.ViewerLog());
    EXPECT_FALSE(folder.ViewerLog().empty());
    written.push_back(nalvtest::ReadFile(folder.File("registry.reg")));

    const std::string encoded = Base64EncodeString(std::string(kUser) + ":" + kPassword);
    for (const std::string& text : written) {
        EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
        EXPECT_EQ(text.find(encoded), std::string::npos) << text;
    }
}

} // namespace
} // namespace reltest
