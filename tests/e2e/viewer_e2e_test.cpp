// The panel's video viewer playing a camera end to end: nalvweb opens the simulator's page, the
// viewer's stream address (set with nalvweb viewer stream-address) names a camera on loopback,
// and the screenshot shows its picture; tear-down stays prompt with a stream that hangs.
#include "dvrsim/camera_palette.h"
#include "dvrsim/dvr_server.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/full_backlog_peer.h"
#include "tests/viewer/mjpeg_server.h"
#include "viewer/viewer_ids.h"

#include "platform/sys/windef.h"
#include "tests/support/png_reader.h"

#include <gmock/gmock.h>
#include <turbojpeg.h>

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

uint32_t colour_of(const CameraColour& c) {
    return uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
}

bool near(uint32_t pixel, uint32_t colour, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(int(pixel >> shift & 0xFF) - int(colour >> shift & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

// The share of a grid of points of the rectangle (viewer pixels) that show colour.
double share_of(const PngImage& shot, const RECT& area, uint32_t colour) {
    int hits = 0;
    int points = 0;
    for (int y = int(area.top) + 4; y < area.bottom; y += 8) {
        for (int x = int(area.left) + 4; x < area.right; x += 8) {
            ++points;
            const size_t at = size_t(kViewerTop + y) * size_t(shot.width) + size_t(kViewerLeft + x);
            hits += near(shot.pixels[at], colour, 30) ? 1 : 0;
        }
    }
    return points == 0 ? 0 : double(hits) / points;
}

// The simulator's /snapshot.jpg as 0x00RRGGBB pixels; empty when it cannot be had.
std::vector<uint32_t> snapshot(int port, int& width, int& height) {
    const std::string command = "curl -sf -u " + std::string(kUser) + ":" + kPassword +
                                " http://127.0.0.1:" + std::to_string(port) + "/snapshot.jpg";
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<unsigned char> jpeg;
    if (pipe != nullptr) {
        unsigned char buffer[65536];
        size_t got = 0;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            jpeg.insert(jpeg.end(), buffer, buffer + got);
        pclose(pipe);
    }
    std::vector<uint32_t> pixels;
    tjhandle handle = tjInitDecompress();
    int subsampling = 0;
    if (jpeg.empty() ||
        tjDecompressHeader2(handle, jpeg.data(), jpeg.size(), &width, &height, &subsampling) != 0) {
        tjDestroy(handle);
        return pixels;
    }
    pixels.resize(size_t(width) * size_t(height));
    tjDecompress2(handle, jpeg.data(), jpeg.size(), reinterpret_cast<unsigned char*>(pixels.data()),
                  width, 0, height, TJPF_BGRX, 0);
    tjDestroy(handle);
    for (uint32_t& pixel : pixels)
        pixel &= 0x00FFFFFF;
    return pixels;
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

    // How often the viewer log shows the viewer given its host so far.
    size_t host_puts() const {
        const std::string put = "put " + std::to_string(DISPID_VIEWER_HOST_NAME) + " ";
        size_t count = 0;
        for (const std::string& line : viewer_log())
            count += line.rfind(put, 0) == 0 ? 1 : 0;
        return count;
    }
    // Waits (a minute at most, a failure) until the viewer log shows the viewer given its host
    // more often than puts; the time of the last look that did not see it yet.
    std::chrono::steady_clock::time_point last_look_before_host(size_t puts) const {
        auto before = std::chrono::steady_clock::now();
        const auto give_up = before + std::chrono::minutes(1);
        for (;;) {
            const auto looked = std::chrono::steady_clock::now();
            if (host_puts() > puts)
                return before;
            if (looked > give_up) {
                ADD_FAILURE() << "the viewer was never given its host";
                return before;
            }
            before = looked;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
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
    // The password from the environment, so that the container has nothing to warn about.
    setenv("NALVWEB_PASSWORD", kPassword, 1);
    const e2e::Outcome run = nalvweb(
        {"open", std::string("http://") + kUser + "@127.0.0.1:" + std::to_string(dvr_.port()) + "/",
         "--headless", "--script", script, "--screenshot", picture});
    unsetenv("NALVWEB_PASSWORD");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << "the viewer is silent by default: " << run.err;
    PngImage shot;
    ASSERT_TRUE(ReadPng(picture.c_str(), &shot));
    const auto at = [&](int x, int y) {
        return shot.pixels[size_t(kViewerTop + y) * size_t(shot.width) + size_t(kViewerLeft + x)];
    };
    EXPECT_TRUE(near(at(353, 241), 0x00C02020, 14)) << std::hex << at(353, 241);
    EXPECT_TRUE(near(at(3, 3), 0x00C02020, 14));
    EXPECT_TRUE(near(at(702, 477), 0x00C02020, 14));
    EXPECT_GE(camera_.requests(), 1);
}

// The simulator's own stream, at the default address: its picture, Camera 3, then 4 Select.
TEST_F(ViewerEndToEnd, ThePanelShowsTheSimulatorsPictureAndFollowsItsKeys) {
    const std::string live = (dir() / "live.png").string();
    const std::string camera3 = (dir() / "camera3.png").string();
    const std::string split = (dir() / "split.png").string();
    const std::string script = write_file("live.script", "wait 2000\nscreenshot " + live + "\n");
    const e2e::Outcome run = nalvweb({"open", page_url(), "--headless", "--script", script});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const RECT whole{0, 0, 706, 481};

    // The live picture is the simulator's screen (still showing camera 1), within JPEG's error
    // and the parts that move.
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> snap = snapshot(dvr_.port(), width, height);
    ASSERT_EQ(width, 704);
    ASSERT_EQ(height, 480);
    PngImage shot;
    ASSERT_TRUE(ReadPng(live.c_str(), &shot));
    int alike = 0;
    int points = 0;
    for (int y = 4; y < 480; y += 8) {
        for (int x = 4; x < 704; x += 8) {
            ++points;
            const uint32_t shown =
                shot.pixels[size_t(kViewerTop + y) * size_t(shot.width) + size_t(kViewerLeft + x)];
            alike += near(shown, snap[size_t(y) * 704 + size_t(x)], 40) ? 1 : 0;
        }
    }
    EXPECT_GT(double(alike) / points, 0.9) << alike << " of " << points;
    EXPECT_GT(share_of(shot, whole, colour_of(camera_colour(1))), 0.6);

    const std::string keys =
        write_file("keys.script", "wait 1500\nclick 5002\nwait 200\nscreenshot " + camera3 +
                                      "\nclick 5041\nwait 600\nscreenshot " + split + "\n");
    const e2e::Outcome keyed = nalvweb({"open", page_url(), "--headless", "--script", keys});
    ASSERT_EQ(keyed.exit_code, 0) << keyed.err;
    ASSERT_TRUE(ReadPng(camera3.c_str(), &shot));
    EXPECT_GT(share_of(shot, whole, colour_of(camera_colour(3))), 0.6)
        << "camera 3 fills the viewer within 200 ms of its key";

    ASSERT_TRUE(ReadPng(split.c_str(), &shot));
    const RECT quarters[4] = {
        {0, 0, 353, 240}, {353, 0, 706, 240}, {0, 240, 353, 481}, {353, 240, 706, 481}};
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(share_of(shot, quarters[i], colour_of(camera_colour(i + 1))), 0.5) << i + 1;
}

// With tracing on, FFmpeg's lines come out marked as the viewer's, and neither the password nor
// its Basic form is in any of them (the fixture reads every output for both).
TEST_F(ViewerEndToEnd, TracedFfmpegLinesNeverShowTheCredentials) {
    forbid("dmlld2VyOlN0cjNhbS1wdw"); // viewer:Str3am-pw in Base64, without its padding
    setenv("NALVWEB_TRACE", "1", 1);
    const std::string script = write_file("trace.script", "wait 1200\n");
    for (const std::string& address :
         {std::string("rtsp://{user}:{password}@127.0.0.1:1/ch{server}"),
          "http://{host}:" + std::to_string(camera_.port()) + "/video.mjpg"}) {
        ASSERT_EQ(nalvweb({"viewer", "stream-address", address}).exit_code, 0);
        const e2e::Outcome run = nalvweb({"open", page_url(), "--headless", "--script", script});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_TRUE(contains(run.err, "viewer: ffmpeg: ")) << run.err;
    }
    unsetenv("NALVWEB_TRACE");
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
        // Both runs are timed from the viewer's being given its host, which starts the stream:
        // the start-up before it, slow under load, is no part of the tear-down. One that waited
        // for FFmpeg's 5 s time-out would end at least 5 s after it.
        size_t puts = host_puts();
        const pid_t ended = spawn({"open", page_url(), "--headless", "--script", script});
        const auto before_host = last_look_before_host(puts);
        const e2e::Outcome run = finish(ended);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_LT(std::chrono::steady_clock::now() - before_host, std::chrono::seconds(5)) << port;

        const std::string endless = write_file("endless.script", "wait 60000\n");
        puts = host_puts();
        const pid_t pid = spawn({"open", page_url(), "--headless", "--script", endless});
        last_look_before_host(puts);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        const auto signalled = std::chrono::steady_clock::now();
        kill(pid, SIGTERM);
        const e2e::Outcome stopped = finish(pid);
        EXPECT_EQ(stopped.exit_code, 128 + SIGTERM) << stopped.err;
        EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(3)) << port;
    }
}

} // namespace
