// The nalvweb command as a user runs it: a child process with its own registry file, its output
// read back, and the registry then read the way the control reads it. The control the commands
// embed and register here is the framework's test control module.
#include "host/internet_settings.h"

#include "net/proxy_setting.h"
#include "platform/reg/registry.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/png_size.h"
#include "tests/support/program_folder.h"
#include "tests/support/read_file.h"

#include "nalvweb_version.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

using Outcome = nalvtest::ProgramRun;

std::string ole_test_page(const std::string& params);

class NalvwebCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The child inherits the registry setting, and this process reads the same file
        // afterwards.
        ASSERT_TRUE(programs_.Make("nalv-host"));
        dir_ = programs_.Path();
        registry_ = programs_.File("registry.reg");
    }

    pid_t spawn(std::vector<std::string> args) {
        return programs_.Spawn(NALVWEB_PATH, std::move(args));
    }
    Outcome finish(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(30)) {
        return programs_.Wait(pid, limit);
    }
    Outcome run(std::vector<std::string> args) { return finish(spawn(std::move(args))); }

    std::string write_file(const std::string& name, const std::string& text) const {
        return programs_.Write(name, text);
    }

    // The control's own reading: the "http=" entry when the proxy is on, else nothing.
    static std::string control_entry() {
        char entry[PROXY_ENTRY_SIZE] = {};
        return ReadHttpProxyEntry(entry, sizeof entry) > 0 ? entry : "";
    }

    nalvtest::ProgramFolder programs_;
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

TEST_F(NalvwebCommand, ProxyAndOpenReportADamagedRegistryAndLeaveIt) {
    const std::string page = write_file("control.html", ole_test_page(""));
    const std::string damaged = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\"broken\n";
    std::ofstream(registry_) << damaged;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"proxy", "show"},
                                                 {"proxy", "set", "http=h:1"},
                                                 {"proxy", "off"},
                                                 {"open", page, "--headless"}}) {
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.exit_code, 1) << args[1];
        EXPECT_THAT(outcome.err, StartsWith("nalvweb: cannot "));
        EXPECT_THAT(outcome.err, HasSubstr(registry_.string() + ":4: ")) << args[1];
    }
    EXPECT_EQ(nalvtest::ReadFile(registry_), damaged);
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
                                                 {"open", ""},
                                                 {"open", "page.html", "--zoom", "0"},
                                                 {"unregister"}}) {
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.exit_code, 2) << ::testing::PrintToString(args);
        EXPECT_THAT(outcome.err, Not(IsEmpty())) << ::testing::PrintToString(args);
    }
}

TEST_F(NalvwebCommand, NamesAnUnknownCommandAndTellsItsVersion) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } unknown[] = {
        {{"bogus"}, "nalvweb: unknown command 'bogus'; see nalvweb --help\n"},
        {{"proxy", "fly"}, "nalvweb: unknown command 'fly'; see nalvweb proxy --help\n"},
    };
    for (const auto& c : unknown) {
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.exit_code, 2);
        EXPECT_EQ(outcome.err, c.message);
    }
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, "nalvweb " NALVWEB_VERSION "\n");
}

constexpr char kOleTestClsid[] = "25A882FF-1FCF-4116-86D3-576A22DFFF5F";

std::string ole_test_page(const std::string& params) {
    return std::string("<html><head><title>Test page</title></head><body>"
                       "<object classid=\"clsid:") +
           kOleTestClsid + "\" width=\"300\" height=\"200\">" + params + "</object></body></html>";
}

// The text value of a registry key, or nothing when the key or the value is missing.
std::optional<std::string> registry_text(const std::string& key_name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key_name.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    char value[1024] = {};
    DWORD size = sizeof value - 1;
    const LSTATUS status =
        RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(value);
}

std::size_t line_count(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(NalvwebCommand, RegistersAndUnregistersAModuleUnderItsFullPath) {
    const std::string full = std::filesystem::canonical(OLETEST_PATH).string();
    const std::string server = std::string("CLSID\\{") + kOleTestClsid + "}\\InprocServer32";
    // A relative name still puts the full path into the registry, since that is where the
    // module will be loaded from later.
    const Outcome registered = run({"register", std::filesystem::relative(OLETEST_PATH).string()});
    EXPECT_EQ(registered.exit_code, 0) << registered.err;
    EXPECT_EQ(registered.out, "DllRegisterServer of " + full + ": 0x00000000\n");
    EXPECT_EQ(registry_text(server), full);

    const Outcome unregistered = run({"unregister", OLETEST_PATH});
    EXPECT_EQ(unregistered.exit_code, 0) << unregistered.err;
    EXPECT_EQ(unregistered.out, "DllUnregisterServer of " + full + ": 0x00000000\n");
    EXPECT_EQ(registry_text(server), std::nullopt);
}

TEST_F(NalvwebCommand, RegisterWithoutAModuleRegistersTheTwoBesideTheProgram) {
    const std::filesystem::path bin = std::filesystem::canonical(NALVWEB_PATH).parent_path();
    const Outcome registered = run({"register"});
    EXPECT_EQ(registered.exit_code, 0) << registered.err;
    EXPECT_EQ(registered.out, "DllRegisterServer of " + (bin / "NALVWEB.OCX").string() +
                                  ": 0x00000000\nDllRegisterServer of " +
                                  (bin / "K7TZVIEW.OCX").string() + ": 0x00000000\n");
}

TEST_F(NalvwebCommand, ARegistryThatCannotBeLockedIsTheReasonNotTheTypeLibrary) {
    ASSERT_EQ(run({"register", OLETEST_PATH}).exit_code, 0);
    // A lock file that cannot be opened, whoever runs the test.
    const std::string lock = registry_.string() + ".lock";
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock);
    for (const char* command : {"register", "unregister"}) {
        const Outcome outcome = run({command, OLETEST_PATH});
        EXPECT_EQ(outcome.exit_code, 1) << command;
        EXPECT_THAT(outcome.err, HasSubstr("failed: the registry cannot be used: " +
                                           registry_.string() + ": cannot lock the file: "));
        EXPECT_THAT(outcome.err, Not(HasSubstr("SELFREG_E")));
    }
}

TEST_F(NalvwebCommand, ModuleCommandsFailWithOneLine) {
    const std::string missing = (dir_ / "MISSING.OCX").string();
    const std::string text = write_file("notes.txt", "not a module\n");
    const struct {
        std::vector<std::string> args;
        std::string problem;
    } cases[] = {
        {{"register", missing}, "no module file " + missing + ": No such file or directory"},
        {{"typelib", missing}, "no module file " + missing + ": No such file or directory"},
        {{"register", dir_.string()}, "no module file " + dir_.string() + ": not a regular file"},
        {{"register", text}, "0x800401f8 (CO_E_DLLNOTFOUND"},
        {{"unregister", PLATFORM_PATH}, "0x8007007f (ERROR_PROC_NOT_FOUND"},
        {{"typelib", PLATFORM_PATH}, "carries no type library that can be read: 0x80029c4a"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.exit_code, 1) << c.args[1];
        EXPECT_THAT(outcome.out, IsEmpty());
        EXPECT_THAT(outcome.err, StartsWith("nalvweb: "));
        EXPECT_THAT(outcome.err, HasSubstr(c.problem));
        EXPECT_EQ(line_count(outcome.err), 1u) << outcome.err;
    }
}

TEST_F(NalvwebCommand, ListsAModulesTypeLibrary) {
    const Outcome listed = run({"typelib", OLETEST_PATH});
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_EQ(listed.out,
              "library OleTestLib {D7E88143-A2F8-4369-AC21-FDB2F1D13CF1} version 1.0 lcid 0x0409 "
              "[control]\n"
              "  helpstring \"Framework test control module\"\n"
              "  helpfile \"OLETEST.hlp\"\n"
              "  dispinterface _DOleTest {ECFF6D4B-30A1-46A0-8E4E-85F81FF7BC22} "
              "[hidden, dispatchable]\n"
              "    helpstring \"Dispatch interface of the test control\"\n"
              "    property 1 Text: BSTR\n"
              "    property 2 Number: long\n"
              "    property 3 Port: long\n"
              "    method 4 Join(BSTR prefix, long count): BSTR\n"
              "    method 5 Reset(): void\n"
              "    method -552 AboutBox(): void\n"
              "  dispinterface _DOleTestEvents {77EC8FC5-5378-44E3-95B2-6B8E07C2A97C} "
              "[dispatchable]\n"
              "    helpstring \"Event interface of the test control\"\n"
              "    (no properties, no methods)\n"
              "  coclass OleTest {25A882FF-1FCF-4116-86D3-576A22DFFF5F} [cancreate, control]\n"
              "    helpstring \"Test control\"\n"
              "    interface _DOleTest [default]\n"
              "    interface _DOleTestEvents [default, source]\n");
}

TEST_F(NalvwebCommand, OpenFailsWithOneLineForAPageItCannotShow) {
    const std::string no_object = write_file("plain.html", "<p>no control here</p>");
    const std::string unregistered = write_file("control.html", ole_test_page(""));
    const struct {
        std::string page;
        std::string problem;
    } cases[] = {
        {no_object, "the page has no <object>"},
        {unregistered, std::string("{") + kOleTestClsid + "} is not registered"},
        {(dir_ / "missing.html").string(), "cannot read"},
        {"http://127.0.0.1:" + std::to_string(nalvtest::UnusedLoopbackPort()) + "/",
         "cannot fetch"},
        {"http://admin:topsecret@dvr.invalid/", "cannot fetch http://admin:***@dvr.invalid/"},
        {"ftp://dvr.invalid/", "only http:// and file:// pages"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run({"open", c.page, "--headless"});
        EXPECT_EQ(outcome.exit_code, 1) << c.page;
        EXPECT_THAT(outcome.err, StartsWith("nalvweb: "));
        EXPECT_THAT(outcome.err, HasSubstr(c.problem));
        EXPECT_EQ(line_count(outcome.err), 1u) << outcome.err;
        EXPECT_THAT(outcome.err, Not(HasSubstr("topsecret")));
    }
}

TEST_F(NalvwebCommand, AScriptThatCannotBeReadIsNamedWithTheReason) {
    const std::string page = write_file("plain.html", "<p>no control here</p>");
    const std::string missing = (dir_ / "nope.txt").string();
    const struct {
        std::string script;
        std::string message;
    } cases[] = {
        {missing, "nalvweb: cannot read the script " + missing + ": No such file or directory\n"},
        {dir_.string(), "nalvweb: cannot read the script " + dir_.string() + ": Is a directory\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run({"open", page, "--headless", "--script", c.script});
        EXPECT_EQ(outcome.exit_code, 1);
        EXPECT_EQ(outcome.err, c.message);
    }
}

TEST_F(NalvwebCommand, OpenRunsTheScriptAgainstTheControlAndEnds) {
    ASSERT_EQ(run({"register", OLETEST_PATH}).exit_code, 0);
    const std::string page = write_file(
        "control.html",
        ole_test_page("<param name=\"TEXT\" value=\"page\"><param name=\"number\" value=\"x\">"));
    const std::filesystem::path during = dir_ / "during.png";
    const std::filesystem::path after = dir_ / "after.png";
    const std::string script = write_file("run.script", "set Text scripted\n"
                                                        "call Reset\n"
                                                        "call Nope\n"
                                                        "click 999\n"
                                                        "key Ctrl+Banana\n"
                                                        "key Return\n"
                                                        "screenshot " +
                                                            during.string() + "\n");
    const Outcome outcome =
        run({"open", page, "--headless", "--script", script, "--screenshot", after.string()});
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_THAT(outcome.err, HasSubstr("cannot take <param> Number: 0x80020005"));
    EXPECT_THAT(outcome.err, HasSubstr("run.script:3: call Nope: 0x80020006"));
    EXPECT_THAT(outcome.err,
                HasSubstr("run.script:4: click 999: no window has this identifier; skipped"));
    EXPECT_THAT(outcome.err,
                HasSubstr("run.script:5: key Ctrl+Banana: no key has this name; skipped"));
    EXPECT_EQ(line_count(outcome.err), 4u) << outcome.err;
    EXPECT_EQ(nalvtest::PngSize(during), std::make_pair(300, 200));
    EXPECT_EQ(nalvtest::PngSize(after), std::make_pair(300, 200));
}

TEST_F(NalvwebCommand, ASignalClosesTheWindowAndTheControlGoesProperly) {
    ASSERT_EQ(run({"register", OLETEST_PATH}).exit_code, 0);
    const std::string page = write_file("control.html", ole_test_page(""));
    for (const int signal : {SIGINT, SIGTERM}) {
        const std::filesystem::path ready = dir_ / ("ready" + std::to_string(signal) + ".png");
        const std::string script =
            write_file("long.script", "screenshot " + ready.string() + "\nwait 60000\n");
        const pid_t pid = spawn({"open", page, "--headless", "--script", script});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(ready) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(std::filesystem::exists(ready)) << "the control never came up";
        kill(pid, signal);
        const Outcome outcome = finish(pid, std::chrono::seconds(10));
        EXPECT_EQ(outcome.exit_code, 128 + signal);
        EXPECT_THAT(outcome.err, IsEmpty());
    }
}

} // namespace
