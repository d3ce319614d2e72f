/*
 * Checks the viewer's call log by writing through it and reading the whole file back. The fixture
 * gives each test its own scratch folder and clears the environment setting afterwards, because
 * the environment is shared by the whole process. One test needs no folder and checks the escaping
 * of values alone.
 */
#include "tests/support/scratch_folder.h"
#include "viewer/call_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CallLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Make("viewerlog"));
        folder = scratch.Path();
    }
    void TearDown() override { unsetenv("NALVWEB_VIEWER_LOG"); }
    nalvtest::ScratchFolder scratch;
    std::filesystem::path folder;
};

TEST_F(CallLogTest, AppendsOneLinePerCall) {
    const auto path = folder / "calls.log";
    // An earlier line shows that the log appends and does not start the file afresh.
    std::ofstream(path) << "earlier\n";
    const CallLog log(path.string());
    log.put(2, "dvr.example");
    log.put(3, 8080);
    log.put(1, -1);
    log.call(17);
    EXPECT_EQ(read_file(path), "earlier\nput 2 dvr.example\nput 3 8080\nput 1 -1\ncall 17\n");
}

TEST_F(CallLogTest, FollowsTheSettingAtEachCall) {
    const auto path = folder / "calls.log";
    unsetenv("NALVWEB_VIEWER_LOG");
    // from_environment reads the variable anew each time, so only the call made while it names the
    // file is logged.
    CallLog::from_environment().call(10);
    setenv("NALVWEB_VIEWER_LOG", path.c_str(), 1);
    CallLog::from_environment().call(12);
    setenv("NALVWEB_VIEWER_LOG", "", 1);
    CallLog::from_environment().call(13);
    EXPECT_EQ(read_file(path), "call 12\n");
}

TEST_F(CallLogTest, AnUnwritableLogChangesNothing) {
    // The parent folder does not exist, so the log cannot be opened; the call must pass quietly
    // and must not create the folder.
    const CallLog log((folder / "missing" / "calls.log").string());
    log.call(10);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST(CallLogEscape, ValuesStayOnTheirLine) {
    // Control bytes become \x and two hexadecimal digits, and a backslash is doubled so that it
    // cannot be mistaken for such an escape. UTF-8 bytes pass through.
    const struct {
        std::string value;
        std::string logged;
    } cases[] = {
        {"dvr.example", "dvr.example"},   {"", ""},
        {"two words", "two words"},       {"a\nput 5 secret", "a\\x0Aput 5 secret"},
        {"cr\rtab\t", "cr\\x0Dtab\\x09"}, {"back\\slash", "back\\\\slash"},
        {"del\x7f", "del\\x7F"},          {"caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CallLog::escape(c.value), c.logged) << c.value;
}

} // namespace
