// nalvweb demo without a display, as ./run starts it on a machine without one: the simulator,
// the fixed tour of keys, the simulator's log and the panel's picture.
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/png_size.h"

#include <gmock/gmock.h>

#include "net/base64.h"
#include "tests/support/read_file.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using e2e::contains;
using ::testing::ElementsAre;
using ::testing::StartsWith;

class Demo : public e2e::EndToEnd {};

TEST_F(Demo, ATourOfKeysTheSimulatorsLogAndThePanelsPicture) {
    const e2e::Outcome run = nalvweb({"demo", "--headless"}, dir());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");

    // The modules were found beside the program and registered, once.
    std::istringstream lines(run.out);
    std::vector<std::string> keys;
    int registered = 0;
    const std::regex key_line(R"(  key (0x[0-9a-f]{2}) .* user demo-[A-Za-z0-9]{6})");
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, key_line))
            keys.push_back(match[1]);
        if (line.rfind("registered ", 0) == 0)
            ++registered;
    }
    EXPECT_EQ(registered, 2);
    EXPECT_THAT(keys, ElementsAre("0xa9", "0xb2", "0xb4", "0xb3", "0xb5", "0xb6", "0xa1", "0xa2",
                                  "0xa3", "0xa4", "0xa5", "0xa6", "0xa7", "0xa8", "0x13", "0x0d",
                                  "0xb1", "0x16", "0x13"));
    EXPECT_TRUE(std::regex_search(
        run.out, std::regex(R"(DVR simulator on http://127\.0\.0\.1:\d+/ as user demo-)")));
    // The page's address carries the demo's password; it is never printed.
    EXPECT_FALSE(contains(run.out, "@127.0.0.1"));
    EXPECT_EQ(nalvtest::PngSize(dir() / "panel.png"), std::make_pair(929, 576));
    EXPECT_TRUE(contains(run.out, "wrote " + (dir() / "panel.png").string() + "\n")) << run.out;
    // The simulator's own start is not among what it received.
    EXPECT_FALSE(contains(run.out, "  listening on ")) << run.out;

    // PC Recording and PC Stop reached the viewer.
    const std::vector<std::string> log = viewer_log();
    EXPECT_NE(std::find(log.begin(), log.end(), "call 14"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "call 15"), log.end());

    // A second run finds the modules registered.
    const e2e::Outcome again = nalvweb({"demo", "--headless"}, dir());
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_FALSE(contains(again.out, "registered "));
}

// Reads the reply to one GET of / with Basic credentials from the simulator at port.
std::string get_page(int port, const std::string& user, const std::string& password) {
    const std::string token = Base64EncodeString(user + ":" + password);
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET / HTTP/1.0\r\nAuthorization: Basic " + token + "\r\n\r\n";
        if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;)
                reply.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(fd);
    return reply;
}

TEST_F(Demo, ItsAccountIsInAFileOnlyItsUserReadsWhileItRuns) {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string kept = old != nullptr ? old : "";
    setenv("XDG_RUNTIME_DIR", dir().c_str(), 1);
    const pid_t pid = spawn({"demo", "--headless"}, dir());
    if (old != nullptr)
        setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");

    // Each line is readable as soon as it is printed, long before the tour ends.
    const std::regex announced(R"(DVR simulator on http://127\.0\.0\.1:(\d+)/ as user (\S+)\n)"
                               R"((?:.*\n)*?)"
                               R"(its account is in (\S+) \(for curl --netrc-file or nalvweb )"
                               R"(open --netrc-file\)\n)");
    std::smatch match;
    std::string printed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::regex_search(printed, match, announced) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        printed = nalvtest::ReadFile(out_file(pid));
    }
    ASSERT_EQ(match.size(), 4u) << "not announced while running:\n" << printed;
    const int port = std::stoi(match[1]);
    const std::string user = match[2];
    const std::filesystem::path file = match[3].str();

    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0) << file;
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(file.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(file.parent_path().parent_path(), dir());
    const std::regex netrc(R"(machine 127\.0\.0\.1 login (\S+) password (\S+)\n)");
    const std::string text = nalvtest::ReadFile(file);
    std::smatch account;
    ASSERT_TRUE(std::regex_match(text, account, netrc)) << text;
    EXPECT_EQ(account[1], user);
    forbid(account[2]);
    // The account opens the simulator's page, as curl --netrc-file would, and a second nalvweb
    // shows it and sends a key with it.
    EXPECT_THAT(get_page(port, user, account[2]), StartsWith("HTTP/1.1 200"));
    const std::string click = write_file("next.script", "click 5020\nwait 300\n");
    const e2e::Outcome second =
        nalvweb({"open", "http://127.0.0.1:" + std::to_string(port) + "/", "--netrc-file",
                 file.string(), "--headless", "--script", click});
    EXPECT_EQ(second.exit_code, 0) << second.err;
    EXPECT_THAT(get_page(port, user, account[2]), StartsWith("HTTP/1.1 200"));
    // And its video, whose address is printed without the account, right after it.
    const std::string later = nalvtest::ReadFile(out_file(pid));
    EXPECT_TRUE(
        contains(later, "\nvideo on http://127.0.0.1:" + std::to_string(port) + "/video.mjpg\n"))
        << later;

    const e2e::Outcome run = finish(pid);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // The second run's key (Next is not in the tour) reached the demo's simulator.
    EXPECT_TRUE(std::regex_search(run.out, std::regex("  key 0x10 .* user " + user + "\n")))
        << run.out;
    EXPECT_FALSE(std::filesystem::exists(file.parent_path())) << "the account ends with the demo";
}

} // namespace
