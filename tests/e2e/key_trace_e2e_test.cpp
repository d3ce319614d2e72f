// Seeing what became of each key: nalvweb open with the trace against the DVR simulator, the
// container's warnings about pages whose keys cannot work, the account given beside the address
// instead of in it, and nalvweb key with its exit statuses.
#include "control/nalvweb_ids.h"
#include "dvrsim/dvr_server.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/forward_proxy.h"
#include "tests/support/loopback_listener.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using e2e::contains;
using e2e::Outcome;
using ::testing::ContainsRegex;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr char kUser[] = "admin";
constexpr char kPassword[] = "pw-7Hq2xZ";
constexpr char kEncodedAccount[] = "YWRtaW46cHctN0hxMnha"; // admin:pw-7Hq2xZ

constexpr char kPasswordWarning[] = "the password in the page address shows in the process list";
constexpr char kNoAddressWarning[] =
    "nalvweb: warning: no DVR address: keys will not be sent; open the DVR's own page by http:// "
    "or set strIpAddr\n";

// Sets an environment variable for the children spawned while it lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
};

int count_of(const std::string& text, const std::string& piece) {
    int count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

class KeyTraceRuns : public e2e::EndToEnd {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        forbid(kPassword);
        forbid(kEncodedAccount);
        ASSERT_TRUE(dvr_.start()) << dvr_.error();
    }
    void TearDown() override {
        for (const std::string& line : dvr_.log_lines())
            gathered(line);
        EndToEnd::TearDown();
    }

    std::string dvr_host() const { return "127.0.0.1:" + std::to_string(dvr_.port()); }
    std::string page_url(const std::string& account) const {
        return "http://" + account + dvr_host() + "/";
    }
    // A page of its own that embeds the control with the given <param> lines.
    std::string page_file(const std::string& params) const {
        return write_file("page.html", "<object classid=\"clsid:" NALVWEB_CLSID_TEXT "\">" +
                                           params + "</object>");
    }
    std::string click_script(const std::string& ids) const {
        std::string script;
        for (size_t from = 0; from < ids.size();) {
            const size_t end = ids.find(' ', from);
            script += "click " + ids.substr(from, end - from) + "\nwait 60\n";
            from = end == std::string::npos ? ids.size() : end + 1;
        }
        return write_file("keys.script", script + "wait 1500\n");
    }
    std::string password_file() const {
        return write_file("password", std::string(kPassword) + "\n");
    }

    DvrServer dvr_{DvrServerOptions{"127.0.0.1", 0, kUser, kPassword, nullptr}};
};

TEST_F(KeyTraceRuns, TheTraceTellsEachKeyAndTheControlIsSilentWithout) {
    register_modules();
    const std::string script = click_script("5002 5024");
    const std::string url = page_url(std::string(kUser) + ":" + kPassword + "@");
    const std::string answered = "-> " + dvr_host() + ": 200 OK in [0-9]+\\.[0-9] ms\n";

    const Outcome traced = nalvweb({"open", url, "--headless", "--script", script, "--trace"});
    ASSERT_EQ(traced.exit_code, 0) << traced.err;
    EXPECT_THAT(traced.err, ContainsRegex("key 0xa3 Camera 3 " + answered));
    EXPECT_THAT(traced.err, ContainsRegex("key 0xaa DVR Play " + answered));
    // Opened with the password on the command line: it works, and says so once.
    EXPECT_EQ(count_of(traced.err, kPasswordWarning), 1) << traced.err;
    EXPECT_THAT(traced.err, HasSubstr("--password-file FILE"));

    {
        ScopedEnv trace("NALVWEB_TRACE", "1");
        const Outcome by_environment = nalvweb({"open", url, "--headless", "--script", script});
        EXPECT_THAT(by_environment.err, ContainsRegex("key 0xa3 Camera 3 " + answered));
    }

    const Outcome silent = nalvweb({"open", url, "--headless", "--script", script});
    ASSERT_EQ(silent.exit_code, 0) << silent.err;
    EXPECT_THAT(silent.err, Not(HasSubstr("key 0x")));
    EXPECT_EQ(dvr_.keys(), (std::vector<std::uint8_t>{0xa3, 0xaa, 0xa3, 0xaa, 0xa3, 0xaa}));
}

TEST_F(KeyTraceRuns, AWrongPasswordAndAMissingDvrAreNamed) {
    register_modules();
    const std::string script = click_script("5002");
    const std::string wrong = page_file("<param name=\"strIpAddr\" value=\"" + dvr_host() +
                                        "\"><param name=\"strUserID\" value=\"admin\">"
                                        "<param name=\"strUserPWD\" value=\"guessed\">");
    const Outcome refused = nalvweb({"open", wrong, "--headless", "--script", script, "--trace"});
    ASSERT_EQ(refused.exit_code, 0) << refused.err;
    EXPECT_THAT(refused.err, ContainsRegex("key 0xa3 Camera 3 -> " + dvr_host() +
                                           ": 401 Unauthorized \\(the DVR asks for Basic "
                                           "realm=\"[^\"]*\"\\): wrong user or password\\?\n"));
    EXPECT_THAT(refused.err, Not(HasSubstr("guessed")));

    // A page from a file names no DVR: the container says so whatever the trace, the trace
    // says why the key went nowhere.
    const std::string nowhere = page_file("");
    const Outcome quiet = nalvweb({"open", nowhere, "--headless", "--script", script});
    EXPECT_EQ(count_of(quiet.err, kNoAddressWarning), 1) << quiet.err;
    const Outcome traced = nalvweb({"open", nowhere, "--headless", "--script", script, "--trace"});
    EXPECT_THAT(traced.err,
                HasSubstr("key 0xa3 Camera 3 not sent: no DVR address (strIpAddr is empty)\n"));
}

TEST_F(KeyTraceRuns, AFailedKeyShowsTheAddressLookedUpAgain) {
    register_modules();
    int port = 0;
    close(nalvtest::ListenOnLoopback(1, &port));
    const std::string page =
        page_file("<param name=\"strIpAddr\" value=\"localhost:" + std::to_string(port) +
                  "\"><param name=\"strUserID\" value=\"admin\">"
                  "<param name=\"strUserPWD\" value=\"x\">");
    const Outcome run =
        nalvweb({"open", page, "--headless", "--script", click_script("5002"), "--trace"});
    EXPECT_THAT(run.err, HasSubstr("key 0xa3 Camera 3 -> 127.0.0.1:" + std::to_string(port) +
                                   ": connection refused\n"
                                   "address of localhost looked up again: 127.0.0.1\n"));
}

TEST_F(KeyTraceRuns, AnAccountTooLongForTheControlIsWarnedAbout) {
    DvrServer long_dvr{
        DvrServerOptions{"127.0.0.1", 0, "operator-on-duty", "pw-7Hq2xZ-long", nullptr}};
    ASSERT_TRUE(long_dvr.start()) << long_dvr.error();
    register_modules();
    const std::string address =
        "http://operator-on-duty:pw-7Hq2xZ-long@127.0.0.1:" + std::to_string(long_dvr.port()) + "/";
    const Outcome run = nalvweb({"open", address, "--headless", "--script", click_script("5002")});
    EXPECT_EQ(count_of(run.err, "nalvweb: warning: the control keeps 11 characters of the user "
                                "name; keys will be refused\n"),
              1)
        << run.err;
    EXPECT_EQ(count_of(run.err, "nalvweb: warning: the control keeps 11 characters of the "
                                "password; keys will be refused\n"),
              1);
    EXPECT_TRUE(long_dvr.keys().empty());
}

TEST_F(KeyTraceRuns, TheAccountBesideTheAddressWorksAsIfTyped) {
    register_modules();
    const std::string script = click_script("5000");
    const std::string file = password_file();
    const Outcome from_file = nalvweb({"open", page_url(""), "--user", kUser, "--password-file",
                                       file, "--headless", "--script", script, "--trace"});
    ASSERT_EQ(from_file.exit_code, 0) << from_file.err;
    EXPECT_THAT(from_file.err, HasSubstr("key 0xa1 Camera 1 -> " + dvr_host() + ": 200 OK"));
    EXPECT_THAT(from_file.err, Not(HasSubstr(kPasswordWarning)));

    {
        ScopedEnv password("NALVWEB_PASSWORD", kPassword);
        const Outcome from_env = nalvweb(
            {"open", page_url(""), "--user", kUser, "--headless", "--script", script, "--trace"});
        EXPECT_THAT(from_env.err, HasSubstr("key 0xa1 Camera 1 -> " + dvr_host() + ": 200 OK"));
    }

    const pid_t piped =
        spawn_shell("cat '" + file + "' | '" NALVWEB_PATH "' open '" + page_url("") +
                    "' --user admin --password-file - "
                    "--headless --script '" +
                    script + "'");
    EXPECT_EQ(finish(piped).exit_code, 0);
    EXPECT_EQ(dvr_.keys(), (std::vector<std::uint8_t>{0xa1, 0xa1, 0xa1}));

    const Outcome no_password =
        nalvweb({"open", page_url(""), "--user", kUser, "--headless", "--script", script});
    EXPECT_EQ(no_password.exit_code, 2);
    EXPECT_THAT(no_password.err, HasSubstr("--user needs a password"));
    const std::string odd = write_file("odd", "a@b\n");
    const Outcome uncarried =
        nalvweb({"open", page_url(""), "--user", kUser, "--password-file", odd, "--headless"});
    EXPECT_EQ(uncarried.exit_code, 2);
    EXPECT_THAT(uncarried.err, HasSubstr("the password holds '@'"));
}

TEST_F(KeyTraceRuns, KeySendsInOrderAndItsExitStatusSaysHowItWent) {
    const std::string file = password_file();
    const std::string dvr = "http://" + dvr_host() + "/";
    const Outcome sent = nalvweb({"key", "--dvr", dvr, "--user", kUser, "--password-file", file,
                                  "Camera", "3", "dvr play", "0xb2", "5066"});
    EXPECT_EQ(sent.exit_code, 0) << sent.err;
    EXPECT_THAT(sent.out, ContainsRegex("^key 0xa3 Camera 3 -> " + dvr_host() +
                                        ": 200 OK in [0-9.]+ ms\nkey 0xaa DVR Play .*\nkey 0xb2 "
                                        "Up .*\nkey 0xb6 Enter .*200 OK in [0-9.]+ ms\n$"));
    EXPECT_THAT(dvr_.keys(), ElementsAre(0xa3, 0xaa, 0xb2, 0xb6));

    {
        ScopedEnv address("NALVWEB_DVR", dvr);
        ScopedEnv password("NALVWEB_PASSWORD", "guessed");
        const Outcome refused = nalvweb({"key", "--user", kUser, "Camera 1"});
        EXPECT_EQ(refused.exit_code, 1) << refused.err;
        EXPECT_THAT(refused.out, HasSubstr(": 401 Unauthorized (the DVR asks for Basic realm="));
        EXPECT_THAT(refused.out, HasSubstr("wrong user or password?\n"));
    }

    int port = 0;
    close(nalvtest::ListenOnLoopback(1, &port));
    const Outcome unreachable =
        nalvweb({"key", "--dvr", "127.0.0.1:" + std::to_string(port), "--user", kUser,
                 "--password-file", file, "--trace", "Up"});
    EXPECT_EQ(unreachable.exit_code, 3);
    // Only the key lines: the client's own "connect error" is left out.
    EXPECT_EQ(unreachable.out,
              "key 0xb2 Up -> 127.0.0.1:" + std::to_string(port) + ": connection refused\n");
    EXPECT_EQ(unreachable.err, "nalvweb: keys go to 127.0.0.1:" + std::to_string(port) +
                                   " (127.0.0.1) as user admin\naddress of 127.0.0.1 looked up "
                                   "again: 127.0.0.1\n");

    const Outcome unknown =
        nalvweb({"key", "--dvr", dvr, "--user", kUser, "--password-file", file, "Camera", "99"});
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_THAT(unknown.err, HasSubstr("no key is called 'Camera'; the keys are Camera 1, "));
    const Outcome keyless =
        nalvweb({"key", "--dvr", dvr, "--user", kUser, "--password-file", file, "PC Play"});
    EXPECT_EQ(keyless.exit_code, 2);
    EXPECT_THAT(keyless.err, HasSubstr("PC Play sends no key to the DVR"));
    const Outcome no_dvr = nalvweb({"key", "Up"});
    EXPECT_EQ(no_dvr.exit_code, 2);
    EXPECT_THAT(no_dvr.err, HasSubstr("no DVR address: give --dvr URL or set NALVWEB_DVR"));
    EXPECT_THAT(dvr_.keys(), ElementsAre(0xa3, 0xaa, 0xb2, 0xb6));
}

TEST_F(KeyTraceRuns, KeyThroughAProxyAndTheKeyList) {
    nalvtest::ForwardProxy proxy;
    ASSERT_TRUE(proxy.Start()) << proxy.error();
    ScopedEnv password("NALVWEB_PASSWORD", kPassword);
    const Outcome sent = nalvweb({"key", "--dvr", dvr_host(), "--user", kUser, "--proxy",
                                  "127.0.0.1:" + std::to_string(proxy.Port()), "Sequence"});
    EXPECT_EQ(sent.exit_code, 0) << sent.err;
    EXPECT_THAT(sent.out, HasSubstr("key 0x16 Sequence -> " + dvr_host() + " via 127.0.0.1:" +
                                    std::to_string(proxy.Port()) + ": 200 OK in "));
    gathered(proxy.Log());

    const Outcome listed = nalvweb({"keys"});
    EXPECT_EQ(listed.exit_code, 0);
    EXPECT_THAT(listed.out,
                ContainsRegex("^name +button +KeyValue +PC keys\nCamera 1 +5000 +0xa1 +1, Num1\n"));
    EXPECT_THAT(listed.out, ContainsRegex("\nCamera 9 +5008 +none +none\n"));
    EXPECT_THAT(listed.out, ContainsRegex("\nPC Play +5032 +none +Y\n"));
    EXPECT_THAT(listed.out, ContainsRegex("\nDVR REC +5027 +0xaf +Ctrl\\+R\n"));
    EXPECT_THAT(listed.out, ContainsRegex("\nEnter +5066 +0xb6 +Return\n$"));
}

} // namespace
