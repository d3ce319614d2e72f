// The nalvweb-dvr command as a user runs it: a child process whose output is read through pipes.
#include "raw_http.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

constexpr char kPassword[] = "pa55-w0rd";
constexpr char kToken[] = "YWRtaW46cGE1NS13MHJk"; // admin:pa55-w0rd

class DvrProcess {
public:
    explicit DvrProcess(std::vector<std::string> args) {
        int out[2];
        int err[2];
        if (pipe(out) != 0 || pipe(err) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        args.insert(args.begin(), NALVWEB_DVR_PATH);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, NALVWEB_DVR_PATH, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }

    ~DvrProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
        if (err_ >= 0)
            close(err_);
    }

    bool running() const { return pid_ > 0; }

    // The next line of standard output, without its line end; empty after 5 seconds without one.
    std::string read_line() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (true) {
            const std::size_t end = stdout_.find('\n', taken_);
            if (end != std::string::npos) {
                std::string line = stdout_.substr(taken_, end - taken_);
                taken_ = end + 1;
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !read_some(out_, stdout_, static_cast<int>(left.count())))
                return {};
        }
    }

    // Sends the signal and waits for the process; its exit status, or -1 when it did not exit.
    int signal_and_wait(int signal_number) {
        kill(pid_, signal_number);
        return wait_exit();
    }

    int wait_exit() {
        int status = 0;
        const pid_t pid = pid_;
        pid_ = -1;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        while (read_some(out_, stdout_, 0)) {
        }
        while (read_some(err_, stderr_, 0)) {
        }
        return WEXITSTATUS(status);
    }

    const std::string& all_stdout() const { return stdout_; }
    const std::string& all_stderr() const { return stderr_; }

private:
    static bool read_some(int fd, std::string& into, int timeout_ms) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0)
            return false;
        char chunk[1024];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0)
            return false;
        into.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string stdout_;
    std::string stderr_;
    std::size_t taken_ = 0;
};

} // namespace

TEST(NalvwebDvr, ServesUntilSignalledAndExitsCleanly) {
    for (int signal_number : {SIGTERM, SIGINT}) {
        DvrProcess dvr({"--port", "0", "--user", "admin", "--password", kPassword});
        ASSERT_TRUE(dvr.running());

        const std::string first = dvr.read_line();
        std::smatch match;
        ASSERT_TRUE(std::regex_match(first, match,
                                     std::regex(R"(listening on http://127\.0\.0\.1:(\d+)/)")))
            << first;
        const int port = std::stoi(match[1]);
        ASSERT_GT(port, 0);

        const std::string key = "GET http://127.0.0.1:" + std::to_string(port) +
                                "/cgi-bin/admin/k7tzkeyctrl.cgi?KeyValue=0xa9 HTTP/1.1\r\n"
                                "Host: 127.0.0.1\r\nConnection: Keep-Alive\r\n"
                                "Authorization: Basic " +
                                std::string(kToken) + "\r\n\r\n";
        EXPECT_EQ(raw_exchange(port, key).status, 200);
        EXPECT_EQ(dvr.read_line(), "key 0xa9 DVR Search user admin");
        EXPECT_EQ(raw_exchange(port, get_request("/", "YWRtaW46d3Jvbmc=")).status, 401);
        EXPECT_EQ(raw_exchange(port, get_request("/", kToken)).status, 200);

        EXPECT_EQ(dvr.signal_and_wait(signal_number), 0) << strsignal(signal_number);
        EXPECT_THAT(dvr.all_stdout(), Not(HasSubstr(kPassword)));
        EXPECT_THAT(dvr.all_stderr(), Not(HasSubstr(kPassword)));
        EXPECT_THAT(dvr.all_stdout(), Not(HasSubstr(kToken)));
    }
}

TEST(NalvwebDvr, ListensOnTheGivenAddressAndPort) {
    // Port 0 first, to learn a port that is free now; then ask for exactly that one.
    int port = 0;
    {
        DvrProcess probe({"--user", "admin", "--password", kPassword});
        std::smatch match;
        const std::string first = probe.read_line();
        ASSERT_TRUE(std::regex_match(first, match,
                                     std::regex(R"(listening on http://127\.0\.0\.1:(\d+)/)")));
        port = std::stoi(match[1]);
        ASSERT_EQ(probe.signal_and_wait(SIGTERM), 0);
    }
    DvrProcess dvr({"--bind", "127.0.0.1", "--port", std::to_string(port), "--user", "admin",
                    "--password", kPassword});
    EXPECT_EQ(dvr.read_line(), "listening on http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_EQ(raw_exchange(port, get_request("/keys", kToken)).status, 200);
    EXPECT_EQ(dvr.signal_and_wait(SIGTERM), 0);
}

TEST(NalvwebDvr, RefusesToStartWithoutUsableSettings) {
    const std::vector<std::vector<std::string>> cases = {
        {"--user", "admin"},
        {"--password", kPassword},
        {"--user", "admin", "--password", kPassword, "--port", "70000"},
        {"--user", "ad:min", "--password", kPassword},
        {"--user", "admin", "--password", kPassword, "--bind", "dvr.invalid"},
    };
    for (const std::vector<std::string>& args : cases) {
        DvrProcess dvr(args);
        ASSERT_TRUE(dvr.running());
        const int status = dvr.wait_exit();
        EXPECT_NE(status, 0) << args.back();
        EXPECT_NE(status, -1) << args.back();
        EXPECT_THAT(dvr.all_stdout(), Not(HasSubstr("listening on")));
        EXPECT_THAT(dvr.all_stdout() + dvr.all_stderr(), Not(HasSubstr(kPassword)));
    }
}
