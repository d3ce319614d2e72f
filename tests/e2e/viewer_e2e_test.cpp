// The panel's video viewer playing a camera end to end: nalvweb opens the simulator's page, the
// viewer's stream address (set with nalvweb viewer stream-address) names a camera on loopback,
// and the screenshot shows its picture; tear-down stays prompt with a stream that hangs.
#include "dvrsim/dvr_server.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/full_backlog_peer.h"
#include "tests/viewer/mjpeg_server.h"

#include "platform/gdi/png_reader.h"

#include <gmock/gmock.h>

#include <csignal>
#include <cstdlib>
#include <thread>

namespace {

using e2e::contains;
using viewertest::MjpegServer;

constexpr char kUser[] = "viewer";
constexpr char kPassword[] = "Str3am-pw";
// Where the panel puts its viewer.
constexpr int kViewerLeft = 12;
constexpr int kViewerTop = 12;

bool near(uint32_t pixel, uint32_t colour) {
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(int(pixel >> shift & 0xFF) - int(colour >> shift & 0xFF)) > 14)
            return false;
    }
    return true;
}

class ViewerEndToEnd : public e2e::EndToEnd {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        forbid(kPassword);
        ASSERT_TRUE(dvr_.start()) << dvr_.error();
        ASSERT_TRUE(camera_.start());
        register_modules();
    }

    void stream_from(int port) {
        const e2e::Outcome run = nalvweb(
            {"viewer", "stream-address", "http://{host}:" + std::to_string(port) + "/video.mjpg"});
        ASSERT_EQ(run.exit_code, 0) << run.err;
    }
    std::string page_url() const {
        return std::string("http://") + kUser + ":" + kPassword +
               "@127.0.0.1:" + std::to_string(dvr_.port()) + "/";
    }

    DvrServer dvr_{DvrServerOptions{"127.0.0.1", 0, kUser, kPassword, nullptr}};
    MjpegServer camera_{kUser, kPassword};
};

TEST_F(ViewerEndToEnd, ThePanelShowsTheCamerasPicture) {
    stream_from(camera_.port());
    const e2e::Outcome show = nalvweb({"viewer", "show"});
    EXPECT_TRUE(contains(
        show.out, "StreamAddress: http://{host}:" + std::to_string(camera_.port()) + "/video.mjpg"))
        << show.out;
    const std::string picture = (dir() / "live.png").string();
    const std::string script = write_file("live.script", "wait 2500\n");
    const e2e::Outcome run =
        nalvweb({"open", page_url(), "--headless", "--script", script, "--screenshot", picture});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << "the viewer is silent by default: " << run.err;
    PngImage shot;
    ASSERT_TRUE(ReadPng(picture.c_str(), &shot));
    const auto at = [&](int x, int y) {
        return shot.pixels[size_t(kViewerTop + y) * size_t(shot.width) + size_t(kViewerLeft + x)];
    };
    EXPECT_TRUE(near(at(353, 241), 0x00C02020)) << std::hex << at(353, 241);
    EXPECT_TRUE(near(at(3, 3), 0x00C02020));
    EXPECT_TRUE(near(at(702, 477), 0x00C02020));
    EXPECT_GE(camera_.requests(), 1);
}

// A stream that accepted and then went silent, and a connect that is never answered: the script's
// end and a signal still end nalvweb at once.
TEST_F(ViewerEndToEnd, TearDownStaysPromptWhileTheStreamHangs) {
    nalvtest::FullBacklogPeer peer;
    ASSERT_TRUE(peer.full());
    camera_.set_silent(true);
    for (const int port : {camera_.port(), peer.port()}) {
        stream_from(port);
        const std::string script = write_file("hang.script", "wait 700\n");
        const auto start = std::chrono::steady_clock::now();
        const e2e::Outcome run = nalvweb({"open", page_url(), "--headless", "--script", script});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << port;

        const std::string endless = write_file("endless.script", "wait 60000\n");
        const pid_t pid = spawn({"open", page_url(), "--headless", "--script", endless});
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        const auto signalled = std::chrono::steady_clock::now();
        kill(pid, SIGTERM);
        const e2e::Outcome stopped = finish(pid);
        EXPECT_EQ(stopped.exit_code, 128 + SIGTERM) << stopped.err;
        EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(3)) << port;
    }
}

} // namespace
