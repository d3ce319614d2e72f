// nalvweb demo without a display, as ./run starts it on a machine without one: the simulator,
// the fixed tour of keys, the simulator's log and the panel's picture.
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/png_size.h"

#include <gmock/gmock.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::contains;
using ::testing::ElementsAre;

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

    // PC Recording and PC Stop reached the viewer.
    const std::vector<std::string> log = viewer_log();
    EXPECT_NE(std::find(log.begin(), log.end(), "call 14"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "call 15"), log.end());

    // A second run finds the modules registered.
    const e2e::Outcome again = nalvweb({"demo", "--headless"}, dir());
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_FALSE(contains(again.out, "registered "));
}

} // namespace
