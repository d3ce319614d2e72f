// The nalvweb-dvr command as a user runs it: a child process whose output is read through pipes.
#include "raw_http.h"

#include "nalvweb_version.h"
#include "tests/support/scratch_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

constexpr char kPassword[] = "pa55-w0rd";
// The tokens are fixed text, so a change of password above needs a new token here.
constexpr char kToken[] = "YWRtaW46cGE1NS13MHJk";  // admin:pa55-w0rd
constexpr char kWrongToken[] = "YWRtaW46d3Jvbmc="; // admin:wrong

// The settings a test gives the child besides its arguments.
struct Launch {
    // NAME=VALUE entries added to the test's environment, from which any password was removed.
    std::vector<std::string> env;
    // What the child reads on standard input, which then ends.
    std::string input;
};

// For tests about something other than the password's source; the child's standard input is empty
// and ends at once.
const Launch kPasswordInEnvironment{{"NALVWEB_DVR_PASSWORD=pa55-w0rd"}, {}};

// Owns one child process and the reading ends of its output pipes. pid_ is positive from a
// successful spawn until wait_exit() collects the child, and the destructor uses it to decide
// whether there is still something to kill.
class DvrProcess {
public:
    // The arguments are taken by value because the argument array needs pointers to writable text.
    explicit DvrProcess(std::vector<std::string> args, const Launch& launch = {}) {
        int in[2];
        int out[2];
        int err[2];
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        // The child must not keep the parent's ends. If it held the writing end of its own input,
        // it would never see that input end.
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        args.insert(args.begin(), NALVWEB_DVR_PATH);
        // The pointers are collected after the program path has been inserted, since the insertion
        // moves the strings. args and env must then stay unchanged until the spawn.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = launch.env;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            // The prefix includes the equals sign, so a variable whose name merely starts the same
            // way is passed on.
            if (std::string_view(*entry).rfind("NALVWEB_DVR_PASSWORD=", 0) != 0)
                env.emplace_back(*entry);
        }
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        // posix_spawn returns an error number and may leave the pid unspecified on failure, so -1
        // is put back for running() and the destructor.
        if (posix_spawn(&pid_, NALVWEB_DVR_PATH, &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up the child's ends. If it kept the writing ends of the outputs,
        // reading them would never reach an end after the child has gone.
        close(in[0]);
        close(out[1]);
        close(err[1]);
        // The input is a line or two, far less than a pipe holds, so this write does not block.
        if (!launch.input.empty() && write(in[1], launch.input.data(), launch.input.size()) < 0)
            ADD_FAILURE() << "cannot write the child's input";
        // Closing the writing end is what ends the child's input; with no input given, the child
        // reads an end of file straight away.
        close(in[1]);
        out_ = out[0];
        err_ = err[0];
    }

    ~DvrProcess() {
        // The check matters: kill() with a pid of -1 would signal every process the user may
        // signal. SIGKILL makes sure a failed assertion leaves no server behind, and waitpid()
        // collects it.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
        if (err_ >= 0)
            close(err_);
    }

    // Stays true for a child that has exited but has not been waited for.
    bool running() const { return pid_ > 0; }

    // The next line of standard output, without its line end; empty after 5 seconds without one.
    std::string read_line() {
        // One deadline for the whole call, so output that trickles in without a line end cannot
        // stretch the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (true) {
            // Lines are not removed from stdout_; taken_ moves past them, and all_stdout() can
            // still show the full text. Several lines from a single read are handed out one per
            // call.
            const std::size_t end = stdout_.find('\n', taken_);
            if (end != std::string::npos) {
                std::string line = stdout_.substr(taken_, end - taken_);
                taken_ = end + 1;
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // False from read_some() is either the time running out or the end of the output. An
            // unfinished line stays in stdout_.
            if (left.count() <= 0 || !read_some(out_, stdout_, static_cast<int>(left.count())))
                return {};
        }
    }

    // Sends the signal and waits for the process; its exit status, or -1 when it did not exit.
    int signal_and_wait(int signal_number) {
        // Needs a running child, for the same reason the destructor checks the pid.
        kill(pid_, signal_number);
        return wait_exit();
    }

    // Waits without a time limit, and reads no output meanwhile, so it suits a child that ends by
    // itself or on a signal and writes less than a pipe holds.
    int wait_exit() {
        int status = 0;
        const pid_t pid = pid_;
        // Cleared before the wait: once the child is collected the system may reuse its number,
        // and the destructor must not signal a stranger.
        pid_ = -1;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        // After the exit all output is already in the pipes, so a timeout of 0 is enough to
        // collect the rest.
        while (read_some(out_, stdout_, 0)) {
        }
        while (read_some(err_, stderr_, 0)) {
        }
        return WEXITSTATUS(status);
    }

    // Complete only after wait_exit(). Before that stdout_ holds what read_line() has taken in,
    // and stderr_ is empty because nothing else reads it.
    const std::string& all_stdout() const { return stdout_; }
    const std::string& all_stderr() const { return stderr_; }

private:
    static bool read_some(int fd, std::string& into, int timeout_ms) {
        pollfd p{fd, POLLIN, 0};
        // poll() also reports a closed pipe as ready; read() then returns 0, so end of output and
        // timeout both come back as false.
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
    // The offset in stdout_ of the first byte that read_line() has not yet returned.
    std::size_t taken_ = 0;
};

// A folder of its own for the password files of one test.
class PasswordFiles {
public:
    PasswordFiles() {
        if (scratch_.Make("nalv-dvr"))
            path_ = scratch_.Path();
    }
    PasswordFiles(const PasswordFiles&) = delete;
    PasswordFiles& operator=(const PasswordFiles&) = delete;

    std::string write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = path_ / name;
        // The temporary stream closes the file at the end of this statement, so the text is on
        // hand before a child opens it. Binary mode keeps the line ends as given.
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    // A path in the test's own folder that does not exist as long as no test writes a file of that
    // name.
    std::string missing() const { return (path_ / "missing").string(); }

private:
    nalvtest::ScratchFolder scratch_;
    std::filesystem::path path_;
};

// The port of the first line "listening on http://127.0.0.1:PORT/", or -1; the second line must
// name the video stream on that port, without credentials.
int listening_port(DvrProcess& dvr, const std::string& screen = "704x480, 25 fps") {
    // Takes exactly two lines when the first one matches, so the caller's next read_line() returns
    // the first event after the start.
    const std::string first = dvr.read_line();
    std::smatch match;
    if (!std::regex_match(first, match, std::regex(R"(listening on http://127\.0\.0\.1:(\d+)/)")))
        return -1;
    const std::string port = match[1];
    const std::string second = dvr.read_line();
    EXPECT_EQ(second, "video on http://127.0.0.1:" + port + "/video.mjpg (" + screen + ")");
    return std::stoi(port);
}

} // namespace

TEST(NalvwebDvr, ServesUntilSignalledAndExitsCleanly) {
    for (int signal_number : {SIGTERM, SIGINT}) {
        // A new process for each signal, since the first signal has already ended the one before.
        DvrProcess dvr({"--port", "0", "--user", "admin"}, kPasswordInEnvironment);
        ASSERT_TRUE(dvr.running());
        const int port = listening_port(dvr);
        ASSERT_GT(port, 0);

        const std::string key = "GET http://127.0.0.1:" + std::to_string(port) +
                                "/cgi-bin/admin/k7tzkeyctrl.cgi?KeyValue=0xa9 HTTP/1.1\r\n"
                                "Host: 127.0.0.1\r\nConnection: Keep-Alive\r\n"
                                "Authorization: Basic " +
                                std::string(kToken) + "\r\n\r\n";
        EXPECT_EQ(raw_exchange(port, key).status, 200);
        // Read while the server is still running, so the line has to reach the pipe at once and
        // not wait in a buffer until exit.
        EXPECT_EQ(dvr.read_line(), "key 0xa9 DVR Search user admin");
        EXPECT_EQ(raw_exchange(port, get_request("/", kWrongToken)).status, 401);
        EXPECT_EQ(raw_exchange(port, get_request("/", kToken)).status, 200);

        // Exit status 0 means the command handled the signal; a child killed by it would give -1.
        // Only after this call is the output complete enough for the checks that follow.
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
        // Without --port the command uses port 0, and the system picks one.
        DvrProcess probe({"--user", "admin"}, kPasswordInEnvironment);
        port = listening_port(probe);
        ASSERT_GT(port, 0);
        // The first process must be gone before the second can have its port, so a failure here
        // ends the test.
        ASSERT_EQ(probe.signal_and_wait(SIGTERM), 0);
    }
    PasswordFiles files;
    DvrProcess dvr({"--bind", "127.0.0.1", "--port", std::to_string(port), "--user", "admin",
                    "--password-file", files.write("password", std::string(kPassword) + "\n")});
    EXPECT_EQ(dvr.read_line(), "listening on http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_EQ(raw_exchange(port, get_request("/keys", kToken)).status, 200);
    EXPECT_EQ(dvr.signal_and_wait(SIGTERM), 0);
}

TEST(NalvwebDvr, TakesThePasswordFromEachSource) {
    PasswordFiles files;
    // Only the first line is the password. If the second were read as well, the login below would
    // fail.
    const std::string file = files.write("password", std::string(kPassword) + "\nnot this\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        Launch launch;
        bool warns;
    };
    // In the third case the environment holds a different password, so the login succeeds only if
    // the file wins. The command line is the one source that brings a warning, because other users
    // can see a process's arguments.
    const Case cases[] = {
        {"environment", {}, kPasswordInEnvironment, false},
        {"file", {"--password-file", file}, {}, false},
        {"file before environment",
         {"--password-file", file},
         {{"NALVWEB_DVR_PASSWORD=other"}, {}},
         false},
        {"standard input", {"--password-file", "-"}, {{}, std::string(kPassword) + "\n"}, false},
        {"command line", {"--password", kPassword}, {}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--user", "admin"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        DvrProcess dvr(args, c.launch);
        const int port = listening_port(dvr);
        ASSERT_GT(port, 0) << c.name;
        // The right token proves that the password came through; the wrong one proves that the
        // server does compare it.
        EXPECT_EQ(raw_exchange(port, get_request("/keys", kToken)).status, 200) << c.name;
        EXPECT_EQ(raw_exchange(port, get_request("/keys", kWrongToken)).status, 401) << c.name;
        // Must come before the checks on standard error, which is collected only when the child
        // has exited.
        EXPECT_EQ(dvr.signal_and_wait(SIGTERM), 0) << c.name;

        if (c.warns) {
            EXPECT_THAT(dvr.all_stderr(),
                        AllOf(HasSubstr("visible to every local user"),
                              HasSubstr("--password-file"), HasSubstr("NALVWEB_DVR_PASSWORD")));
            // One line end in total, so the warning is a single line and nothing else is written.
            EXPECT_EQ(std::count(dvr.all_stderr().begin(), dvr.all_stderr().end(), '\n'), 1);
        } else {
            EXPECT_EQ(dvr.all_stderr(), "") << c.name;
        }
        EXPECT_THAT(dvr.all_stdout() + dvr.all_stderr(), Not(HasSubstr(kPassword))) << c.name;
    }
}

TEST(NalvwebDvr, RefusesToStartWithoutUsableSettings) {
    PasswordFiles files;
    // A first line that is empty, with the password after it: the message must not show it.
    const std::string blank = files.write("blank", std::string("\n") + kPassword + "\n");
    const std::string good = files.write("good", kPassword);
    // A status of 2 stands for a mistake in the settings and 1 for a refusal by the system; here
    // only the address that cannot be resolved gives 1.
    struct Case {
        std::vector<std::string> args;
        Launch launch;
        int status;
        const char* message;
    };
    // Every mistake in the command line is a usage error; only what the system refuses is not.
    const Case cases[] = {
        {{"--user", "admin"}, {}, 2, "no password given"},
        {{"--user", "admin"}, {{"NALVWEB_DVR_PASSWORD="}, {}}, 2, "set but empty"},
        {{"--user", "admin", "--password", ""}, {}, 2, "--password is empty"},
        {{"--user", "admin", "--password", kPassword, "--password-file", good},
         {},
         2,
         "one way only"},
        {{"--user", "admin", "--password-file", files.missing()}, {}, 2, "cannot read"},
        {{"--user", "admin", "--password-file", blank}, {}, 2, "first line"},
        {{"--user", "admin", "--password-file", "-"}, {}, 2, "standard input is empty"},
        {{"--port", "0"}, kPasswordInEnvironment, 2, "--user"},
        {{"--user", ""}, kPasswordInEnvironment, 2, "--user is empty"},
        {{"--user", "admin", "--port", "70000"}, kPasswordInEnvironment, 2, "--port"},
        {{"--user", "admin", "--port", "eight"}, kPasswordInEnvironment, 2, "--port"},
        {{"--user", "admin", "--bogus"}, kPasswordInEnvironment, 2, "--bogus"},
        {{"--user", "ad:min"}, kPasswordInEnvironment, 2, "must not contain ':'"},
        {{"--user", "admin", "--size", "704"}, kPasswordInEnvironment, 2, "WIDTHxHEIGHT"},
        {{"--user", "admin", "--size", "8x8"}, kPasswordInEnvironment, 2, "the screen must be"},
        {{"--user", "admin", "--fps", "0"}, kPasswordInEnvironment, 2, "--fps"},
        {{"--user", "admin", "--bind", "dvr.invalid"},
         kPasswordInEnvironment,
         1,
         "cannot listen on dvr.invalid port 0: "},
    };
    for (const Case& c : cases) {
        // The last argument labels the case in failure messages, so the argument list must not be
        // empty.
        const std::string name = c.args.back();
        DvrProcess dvr(c.args, c.launch);
        ASSERT_TRUE(dvr.running());
        // No signal is sent: the command has to give up by itself. If it began to serve instead,
        // this call would keep waiting.
        const int status = dvr.wait_exit();
        EXPECT_EQ(status, c.status) << name;
        EXPECT_THAT(dvr.all_stderr(), HasSubstr(c.message)) << name;
        EXPECT_THAT(dvr.all_stdout(), Not(HasSubstr("listening on")));
        EXPECT_THAT(dvr.all_stdout() + dvr.all_stderr(), Not(HasSubstr(kPassword)));
    }
}

TEST(NalvwebDvr, SaysWhyItCannotListen) {
    // A port that another socket listens on now.
    const int holder = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0 from the initialisation above, so bind() picks a free one and getsockname()
    // tells which. It is stored in network byte order, hence ntohs().
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(holder, 1), 0);
    socklen_t length = sizeof address;
    getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string port = std::to_string(ntohs(address.sin_port));

    DvrProcess dvr({"--user", "admin", "--port", port}, kPasswordInEnvironment);
    EXPECT_EQ(dvr.wait_exit(), 1);
    // Compared whole, so the reason must be the last thing said and no second line may follow.
    EXPECT_EQ(dvr.all_stderr(), "nalvweb-dvr: cannot listen on 127.0.0.1 port " + port +
                                    ": address already in use\n");
    close(holder);
}

TEST(NalvwebDvr, TellsItsVersion) {
    // Neither a user nor a password is given, so the version must be answered before the settings
    // are checked.
    DvrProcess dvr({"--version"});
    EXPECT_EQ(dvr.wait_exit(), 0);
    EXPECT_EQ(dvr.all_stdout(), std::string("nalvweb-dvr ") + NALVWEB_VERSION + "\n");
}

TEST(NalvwebDvr, StreamsAtTheSizeAndRateGiven) {
    DvrProcess dvr({"--user", "admin", "--size", "320x240", "--fps", "10"}, kPasswordInEnvironment);
    // The helper also checks that the second line names this size and rate.
    const int port = listening_port(dvr, "320x240, 10 fps");
    ASSERT_GT(port, 0);
    const RawReply snapshot = raw_exchange(port, get_request("/snapshot.jpg", kToken));
    EXPECT_EQ(snapshot.status, 200);
    // The frame's size in its start-of-frame segment: height, then width.
    const std::size_t sof = snapshot.body.find("\xff\xc0");
    ASSERT_NE(sof, std::string::npos);
    // Through unsigned char, since a height of 240 has a low byte that would be negative where
    // char is signed.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(snapshot.body[i]); };
    EXPECT_EQ(byte(sof + 5) * 256 + byte(sof + 6), 240);
    EXPECT_EQ(byte(sof + 7) * 256 + byte(sof + 8), 320);
    EXPECT_EQ(dvr.signal_and_wait(SIGTERM), 0);
}
