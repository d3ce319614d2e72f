// A known password given to every program of the system (the simulator on its command line, the
// container through a page's params and through the simulator's own page address) must never
// show in anything they print or write, in clear or as the Base64 of an Authorization line.
#include "net/base64.h"
#include "tests/reliability/child_program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

namespace reltest {
namespace {

constexpr char kUser[] = "admin";
constexpr char kPassword[] = "Qz7-secret-9w";

std::string Base64(const std::string& text) {
    std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
    Base64Encode(reinterpret_cast<const unsigned char*>(text.data()), out.data(),
                 static_cast<int>(text.size()));
    out.resize(out.find('\0'));
    return out;
}

// The simulator's port from its first line "listening on http://127.0.0.1:PORT/".
int WaitForListening(const std::filesystem::path& out) {
    const std::regex line("listening on http://127\\.0\\.0\\.1:([0-9]+)/");
    for (int i = 0; i < 500; ++i) {
        std::smatch match;
        const std::string text = slurp(out);
        if (std::regex_search(text, match, line))
            return std::stoi(match[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

TEST(Secrets, NoProgramPrintsOrWritesThePassword) {
    ProgramFolder folder;
    std::vector<std::string> written;
    for (const ChildResult& registered : folder.register_modules()) {
        ASSERT_EQ(registered.exit_code, 0) << registered.err;
        written.push_back(registered.out + registered.err);
    }
    const pid_t dvr =
        folder.spawn(NALVWEB_DVR_PATH, {"--port", "0", "--user", kUser, "--password", kPassword});
    ASSERT_GT(dvr, 0);
    // The simulator's output is the first file whose name starts "out" after the two runs.
    const int port = WaitForListening(folder.path() / "out2");
    ASSERT_GT(port, 0);

    // Camera 1 and 1 Select go to the DVR; PC Recording and Capture reach the viewer, whose log
    // is searched too. One run with a wrong password makes the DVR refuse.
    const std::string script = folder.write(
        "keys.txt", "click 5000\nwait 100\nclick 5040\nwait 100\nclick 5030\nwait 100\n"
                    "click 5050\nwait 600\nquit\n");
    const std::string page =
        folder.write("page.html", control_page("127.0.0.1", port, kUser, kPassword));
    const std::string wrong = folder.write(
        "wrong.html", control_page("127.0.0.1", port, kUser, std::string(kPassword) + "x"));
    const std::string url = std::string("http://") + kUser + ":" + kPassword +
                            "@127.0.0.1:" + std::to_string(port) + "/";
    for (const std::string& target : {page, wrong, url}) {
        const ChildResult run = folder.nalvweb({"open", target, "--headless", "--script", script});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        written.push_back(run.out + run.err);
    }
    // A page address that cannot be reached reports its failure without the account in it.
    const ChildResult unreachable = folder.nalvweb(
        {"open", std::string("http://") + kUser + ":" + kPassword + "@127.0.0.1:1/", "--headless"});
    EXPECT_NE(unreachable.exit_code, 0);
    written.push_back(unreachable.out + unreachable.err);

    kill(dvr, SIGTERM);
    const ChildResult simulator = folder.wait(dvr, std::chrono::seconds(10));
    EXPECT_EQ(simulator.exit_code, 0);
    EXPECT_NE(simulator.out.find("key 0xa1"), std::string::npos) << "the keys arrived";
    written.push_back(simulator.out + simulator.err);
    written.push_back(folder.viewer_log());
    EXPECT_FALSE(folder.viewer_log().empty());
    written.push_back(slurp(folder.path() / "registry.reg"));

    const std::string encoded = Base64(std::string(kUser) + ":" + kPassword);
    for (const std::string& text : written) {
        EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
        EXPECT_EQ(text.find(encoded), std::string::npos) << text;
    }
}

} // namespace
} // namespace reltest
