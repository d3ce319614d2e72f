// The nalvweb command as a user runs it: a child process with its own registry file, its output
// read back, and the registry then read the way the control reads it.
#include "host/internet_settings.h"

#include "net/proxy_setting.h"
#include "platform/reg/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

struct Outcome {
    int exit_code = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class NalvwebCommand : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/nalv-host-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir_ = folder;
        registry_ = dir_ / "registry.reg";
        // The child inherits the setting, and this process reads the same file afterwards.
        setenv("NALVWEB_REGISTRY", registry_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("NALVWEB_REGISTRY");
        std::filesystem::remove_all(dir_);
    }

    Outcome run(std::vector<std::string> args) {
        const std::filesystem::path out = dir_ / "out.txt";
        const std::filesystem::path err = dir_ / "err.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        args.insert(args.begin(), NALVWEB_PATH);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        Outcome outcome;
        const int spawned =
            posix_spawn(&pid, NALVWEB_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << NALVWEB_PATH;
            return outcome;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = slurp(out);
        outcome.err = slurp(err);
        return outcome;
    }

    // The control's own reading: the "http=" entry when the proxy is on, else nothing.
    static std::string control_entry() {
        char entry[PROXY_ENTRY_SIZE] = {};
        return ReadHttpProxyEntry(entry, sizeof entry) > 0 ? entry : "";
    }

    std::filesystem::path dir_;
    std::filesystem::path registry_;
};

TEST_F(NalvwebCommand, ProxyShowSetAndOff) {
    Outcome shown = run({"proxy", "show"});
    EXPECT_EQ(shown.exit_code, 0);
    EXPECT_EQ(shown.out, "ProxyEnable: (not set)\nProxyServer: (not set)\n");

    const Outcome set = run({"proxy", "set", "http=127.0.0.1:3128;https=10.0.0.1:443"});
    EXPECT_EQ(set.exit_code, 0);
    EXPECT_THAT(set.err, IsEmpty());
    shown = run({"proxy", "show"});
    EXPECT_EQ(shown.out, "ProxyEnable: 1\nProxyServer: http=127.0.0.1:3128;https=10.0.0.1:443\n");
    EXPECT_EQ(control_entry(), "127.0.0.1:3128");

    // The exact key and value types, as a browser's own setting would have them.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kInternetSettingsKey, 0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD type = REG_NONE;
    DWORD enable = 7;
    DWORD size = sizeof enable;
    EXPECT_EQ(RegQueryValueExA(key, "ProxyEnable", nullptr, &type, reinterpret_cast<BYTE*>(&enable),
                               &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(enable, 1u);
    EXPECT_EQ(RegQueryValueExA(key, "ProxyServer", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    RegCloseKey(key);

    const Outcome off = run({"proxy", "off"});
    EXPECT_EQ(off.exit_code, 0);
    shown = run({"proxy", "show"});
    EXPECT_EQ(shown.out, "ProxyEnable: 0\nProxyServer: http=127.0.0.1:3128;https=10.0.0.1:443\n");
    EXPECT_EQ(control_entry(), "");
}

TEST_F(NalvwebCommand, ProxySetWarnsAboutTextTheControlIgnores) {
    const Outcome plain = run({"proxy", "set", "proxy.example:3128"});
    EXPECT_EQ(plain.exit_code, 0);
    EXPECT_THAT(plain.err, HasSubstr("takes only an \"http=\" entry"));

    const Outcome long_text = run({"proxy", "set", "http=" + std::string(140, 'p') + ":1"});
    EXPECT_EQ(long_text.exit_code, 0);
    EXPECT_THAT(long_text.err, HasSubstr("reads at most 127 characters"));
    EXPECT_EQ(control_entry(), "");

    const Outcome empty = run({"proxy", "set", ""});
    EXPECT_EQ(empty.exit_code, 2);
    EXPECT_THAT(empty.err, HasSubstr("proxy off"));
}

TEST_F(NalvwebCommand, ProxyReportsADamagedRegistryAndLeavesIt) {
    const std::string damaged = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\"broken\n";
    std::ofstream(registry_) << damaged;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"proxy", "show"},
                                                 {"proxy", "set", "http=h:1"},
                                                 {"proxy", "off"}}) {
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.exit_code, 1) << args[1];
        EXPECT_THAT(outcome.err, StartsWith("nalvweb: cannot "));
        EXPECT_THAT(outcome.err, HasSubstr(registry_.string() + ":4: ")) << args[1];
    }
    EXPECT_EQ(slurp(registry_), damaged);
}

TEST_F(NalvwebCommand, EverySubcommandHasHelp) {
    for (const char* command : {"open", "register", "unregister", "typelib", "proxy", "demo"}) {
        const Outcome outcome = run({command, "--help"});
        EXPECT_EQ(outcome.exit_code, 0) << command;
        EXPECT_THAT(outcome.out, HasSubstr("Usage:")) << command;
    }
}

TEST_F(NalvwebCommand, UnusableArgumentsExitWithTwo) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {"fly"},
                                                 {"proxy"},
                                                 {"proxy", "set"},
                                                 {"open"},
                                                 {"open", "page.html", "--zoom", "0"},
                                                 {"register"}}) {
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.exit_code, 2) << ::testing::PrintToString(args);
        EXPECT_THAT(outcome.err, Not(IsEmpty())) << ::testing::PrintToString(args);
    }
}

// Until the control module exists these commands must say that they cannot run, never succeed.
TEST_F(NalvwebCommand, CommandsThatNeedTheControlSaySoForNow) {
    const std::vector<std::vector<std::string>> cases = {
        {"open", "page.html", "--headless", "--zoom", "2", "--script", "-", "--screenshot",
         "p.png"},
        {"register", "NALVWEB.OCX"},
        {"unregister", "NALVWEB.OCX"},
        {"typelib", "NALVWEB.OCX"},
        {"demo", "--headless"},
    };
    for (const std::vector<std::string>& args : cases) {
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.exit_code, 2) << args[0];
        EXPECT_EQ(outcome.err, "nalvweb: " + args[0] + " is not available in this build\n");
    }
}

} // namespace
