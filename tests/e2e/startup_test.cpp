// How the control settles its DVR at start-up on real pages: a page the DVR served gives its
// host and port, a page from a file gives nothing and says nothing, and an address the page
// typed that cannot be found is reported once. Also the About box of a headless run.
#include "dvrsim/control_page.h"
#include "dvrsim/dvr_server.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/png_size.h"
#include "tests/support/xvfb_server.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using e2e::contains;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kUser[] = "viewer";
constexpr char kPassword[] = "Tr0ub4dor3x";
constexpr char kNoAddressWarning[] =
    "nalvweb: warning: no DVR address: keys will not be sent; open the DVR's own page by http:// "
    "or set strIpAddr\n";

class StartUp : public e2e::EndToEnd {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        forbid(kPassword);
        // The account's password from outside the command line, as a careful user gives it.
        setenv("NALVWEB_PASSWORD", kPassword, 1);
        ASSERT_TRUE(dvr_.start()) << dvr_.error();
        register_modules();
        click_script_ = write_file("click.script", "click 5000\nwait 800\n");
    }

    // The simulator's page with strIpAddr replaced, kept as a local file.
    std::string page_file(const std::string& address) {
        std::vector<PageParam> params = control_params(kUser, kPassword);
        for (PageParam& param : params) {
            if (param.name == "strIpAddr")
                param.value = address;
        }
        return write_file("page.html", build_control_page(params));
    }

    std::string page_url() const {
        return std::string("http://") + kUser + "@127.0.0.1:" + std::to_string(dvr_.port()) + "/";
    }

    void TearDown() override {
        unsetenv("NALVWEB_PASSWORD");
        EndToEnd::TearDown();
    }

    DvrServer dvr_{DvrServerOptions{"127.0.0.1", 0, kUser, kPassword, nullptr}};
    std::string click_script_;
};

TEST_F(StartUp, AnEmptyAddressOnAPageTheDvrServedTakesItsHostAndPort) {
    const e2e::Outcome run = nalvweb({"open", page_url(), "--headless", "--script", click_script_});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_THAT(dvr_.keys(), ElementsAre(0xa1));
    const std::vector<std::string> log = viewer_log();
    EXPECT_THAT(log, Contains("put 2 127.0.0.1"));
    EXPECT_THAT(log, Contains("put 3 " + std::to_string(dvr_.port())));
    EXPECT_THAT(run.err, IsEmpty());
}

TEST_F(StartUp, APageFromAFileGivesNoAddressAndNoMessage) {
    const std::string picture = (dir() / "file-page.png").string();
    const e2e::Outcome run = nalvweb(
        {"open", page_file(""), "--headless", "--script", click_script_, "--screenshot", picture});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_THAT(dvr_.keys(), IsEmpty());
    EXPECT_THAT(viewer_log(), Contains("put 2 "));
    // The control says nothing; the container says once that keys will go nowhere.
    EXPECT_EQ(run.err, kNoAddressWarning);
    EXPECT_EQ(nalvtest::PngSize(picture), std::make_pair(929, 576)) << "the panel is still shown";
}

TEST_F(StartUp, ATypedAddressThatCannotBeFoundIsReportedOnce) {
    const std::string picture = (dir() / "bad-address.png").string();
    const e2e::Outcome run =
        nalvweb({"open", page_file("http://dvr.invalid:81/index.html"), "--headless", "--script",
                 click_script_, "--screenshot", picture});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The headless display answers the message box itself and says what it showed.
    EXPECT_EQ(run.err, std::string("NALVWEB: Bad URL format\n") + kNoAddressWarning);
    EXPECT_THAT(dvr_.keys(), IsEmpty());
    EXPECT_EQ(nalvtest::PngSize(picture), std::make_pair(929, 576));
}

TEST_F(StartUp, TheAboutBoxOfAHeadlessRunIsNamedAndClosedWithOk) {
    const std::string script = write_file("about.script", "call AboutBox\nclick 5001\nwait 800\n");
    const e2e::Outcome run = nalvweb({"open", page_url(), "--headless", "--script", script});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "dialog: About NALVWEB Control\n");
    EXPECT_THAT(dvr_.keys(), ElementsAre(0xa2)) << "the panel goes on after the dialog";
}

// DISPLAY naming a display number no server listens on, for the test's children.
class DeadDisplayEnvironment {
public:
    DeadDisplayEnvironment() : m_display(nalvtest::DeadDisplay()) {
        if (const char* old = std::getenv("DISPLAY"))
            m_old = old;
        setenv("DISPLAY", m_display.c_str(), 1);
    }
    ~DeadDisplayEnvironment() {
        if (m_old.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", m_old.c_str(), 1);
    }
    const std::string& display() const { return m_display; }

private:
    std::string m_display;
    std::string m_old;
};

TEST_F(StartUp, ADeadDisplayRunsHeadlessAndSaysSoOnce) {
    const DeadDisplayEnvironment dead;
    const std::string said = "no display (cannot open " + dead.display() + "): running headless\n";

    // The demo takes its headless tour and writes its picture; the zoom has nothing to enlarge.
    const e2e::Outcome demo = nalvweb({"demo", "--zoom", "2"}, dir());
    ASSERT_EQ(demo.exit_code, 0) << demo.err;
    EXPECT_EQ(demo.err, said);
    EXPECT_EQ(nalvtest::PngSize(dir() / "panel.png"), std::make_pair(929, 576));

    const e2e::Outcome open = nalvweb({"open", page_url(), "--script", click_script_});
    ASSERT_EQ(open.exit_code, 0) << open.err;
    EXPECT_EQ(open.err, said);
    EXPECT_THAT(dvr_.keys(), ElementsAre(0xa1));
}

TEST_F(StartUp, AHeadlessRunWithoutAScriptSaysItRunsUntilCtrlC) {
    const pid_t pid = spawn({"open", page_url(), "--headless"});
    const std::string said = "nalvweb: headless and without a script: running until Ctrl+C\n";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (err_so_far(pid) != said && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, SIGINT);
    const e2e::Outcome run = finish(pid);
    EXPECT_EQ(run.exit_code, 128 + SIGINT);
    EXPECT_EQ(run.err, said);
}

} // namespace
