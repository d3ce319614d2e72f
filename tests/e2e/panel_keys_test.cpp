// Every panel key as a user clicks it: nalvweb opens the DVR simulator's own page by its
// address, the control takes the DVR's host, port and account from that address, and the
// simulator logs the keys that arrive, straight and through a real forward proxy.
#include "dvrsim/dvr_server.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/forward_proxy.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using e2e::contains;
using ::testing::ElementsAreArray;

constexpr char kUser[] = "admin";
constexpr char kPassword[] = "pw-7Hq2xZ";

struct Key {
    int id;
    // The code the DVR receives, or -1 for a key that sends nothing.
    int code;
};

// Every identifier of the panel in table order, the navigation pad after "DVR Search" opened
// it, and the pad's keys tried once more after "Close" hid it.
const std::vector<Key> kTour = {
    {5063, -1}, // the pad is hidden until DVR Search opens it
    {5000, 0xa1},
    {5001, 0xa2},
    {5002, 0xa3},
    {5003, 0xa4},
    {5004, 0xa5},
    {5005, 0xa6},
    {5006, 0xa7},
    {5007, 0xa8},
    // Cameras 9 to 16 are shown but disabled.
    {5008, -1},
    {5009, -1},
    {5010, -1},
    {5011, -1},
    {5012, -1},
    {5013, -1},
    {5014, -1},
    {5015, -1},
    {5020, 0x10},
    {5021, 0xa9},
    {5022, 0xad},
    {5023, -1}, // DVR Back is hidden
    {5024, 0xaa},
    {5025, 0xac},
    {5026, 0xae},
    {5027, 0xaf},
    {5028, 0xb0},
    // The PC keys only call the viewer.
    {5030, -1},
    {5031, -1},
    {5032, -1},
    {5040, 0x13},
    {5041, 0x0d},
    {5042, 0xb1},
    {5043, 0x16},
    {5044, 0x13},
    {5050, -1},
    {5051, -1}, // Control is hidden
    {5052, -1},
    {5062, 0xb2},
    {5063, 0xb4},
    {5064, 0xb3},
    {5065, 0xb5},
    {5066, 0xb6},
    {5061, -1}, // Close hides the pad again
    {5062, -1},
};

// Identifiers whose windows are hidden when the tour reaches them, in the order reached.
const std::vector<int> kHiddenWhenClicked = {5063, 5023, 5051, 5062};

std::string tour_script(const std::string& before) {
    std::string script = before;
    for (const Key& key : kTour)
        script += "click " + std::to_string(key.id) + "\nwait 60\n";
    // The last requests reach the DVR before the control goes.
    return script + "wait 1500\n";
}

std::vector<std::uint8_t> expected_codes() {
    std::vector<std::uint8_t> codes;
    for (const Key& key : kTour) {
        if (key.code >= 0)
            codes.push_back(static_cast<std::uint8_t>(key.code));
    }
    return codes;
}

class PanelKeys : public e2e::EndToEnd {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        forbid(kPassword);
        ASSERT_TRUE(dvr_.start()) << dvr_.error();
        register_modules();
    }
    void TearDown() override {
        for (const std::string& line : dvr_.log_lines())
            gathered(line);
        EndToEnd::TearDown();
    }

    // The DVR's own page, opened as a user opens it: its address with the account, which the
    // simulator asks for before it hands out a page that holds the password.
    std::string page_url() const {
        return std::string("http://") + kUser + ":" + kPassword +
               "@127.0.0.1:" + std::to_string(dvr_.port()) + "/";
    }

    // The skipped clicks reported, one line each, in order.
    void expect_hidden_reported(const std::string& err, const std::string& script) const {
        std::size_t at = 0;
        for (int id : kHiddenWhenClicked) {
            const std::string line =
                "click " + std::to_string(id) + ": the window is hidden; skipped\n";
            at = err.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << " missing in\n" << err;
            EXPECT_TRUE(contains(err.substr(0, at), script)) << "names the script";
        }
    }

    void expect_every_key_arrived() const {
        EXPECT_THAT(dvr_.keys(), ElementsAreArray(expected_codes()));
        // The keys came with the page's account: the simulator names the user it accepted.
        int accepted = 0;
        for (const std::string& line : dvr_.log_lines()) {
            if (line.rfind("key ", 0) == 0) {
                EXPECT_TRUE(contains(line, std::string("user ") + kUser)) << line;
                ++accepted;
            }
        }
        EXPECT_EQ(accepted, static_cast<int>(expected_codes().size()));
    }

    DvrServer dvr_{DvrServerOptions{"127.0.0.1", 0, kUser, kPassword, nullptr}};
};

TEST_F(PanelKeys, EveryKeyOfThePanelReachesTheDvrInOrder) {
    const std::string script = write_file("tour.script", tour_script(""));
    const e2e::Outcome run = nalvweb({"open", page_url(), "--headless", "--script", script});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    expect_every_key_arrived();
    expect_hidden_reported(run.err, "tour.script:");
    // 1 Select, 4 Select and 9 Select ask the viewer for the split first, Original for the
    // original view, and the PC keys call it alone.
    const std::vector<std::string> log = viewer_log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "call 17"), 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "call 16"), 1);
    for (const char* call : {"call 14", "call 15", "call 10", "call 12", "call 13"})
        EXPECT_EQ(std::count(log.begin(), log.end(), call), 1) << call;
}

TEST_F(PanelKeys, TheSameKeysGoThroughAForwardProxyThePageScriptSets) {
    nalvtest::ForwardProxy proxy;
    ASSERT_TRUE(proxy.Start()) << proxy.error();
    // As page script would: properties set after start-up are used by the worker unchanged.
    const std::string script =
        write_file("proxy.script", tour_script("set strIpAddrProxy 127.0.0.1\nset iHttpPortProxy " +
                                               std::to_string(proxy.Port()) + "\n"));
    const e2e::Outcome run = nalvweb({"open", page_url(), "--headless", "--script", script});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    expect_every_key_arrived();
    const std::string proxy_log = proxy.Log();
    gathered(proxy_log);
    // The proxy opened the connections to the DVR on the control's behalf.
    EXPECT_TRUE(contains(proxy_log, "127.0.0.1:" + std::to_string(dvr_.port()))) << proxy_log;
}

} // namespace
