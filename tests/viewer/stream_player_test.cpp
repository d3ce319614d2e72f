// The stream thread against a camera on loopback: the pictures it hands over, what it says when a
// stream fails, how it recovers, records and plays back, and that it ends at once when told to.
#include "viewer/stream_player.h"

#include "tests/support/forward_proxy.h"
#include "tests/support/full_backlog_peer.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/scratch_folder.h"
#include "tests/viewer/mjpeg_server.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

namespace {

using namespace std::chrono_literals;
using viewertest::MjpegServer;

constexpr int kWidth = 706;
constexpr int kHeight = 482;
constexpr uint32_t kBars = 0x00123456;

// Collects what the player hands over, as the user-interface thread would on its wake-ups.
class Watcher {
public:
    void wake() {
        std::lock_guard lock(mutex_);
        ++wakes_;
        changed_.notify_all();
    }
    // Takes from the slot until pred(frame, status) holds or limit passes.
    template <class Pred>
    bool until(StreamPlayer& player, Pred pred, std::chrono::milliseconds limit = 8000ms) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait_for(lock, 50ms, [this] { return wakes_ > 0; });
                wakes_ = 0;
            }
            const FrameSlot::Taken taken = player.slot().take(frame, status);
            if (taken.frame)
                ++frames;
            if (taken.status)
                statuses.push_back(status.text);
            if (pred())
                return true;
        }
        return false;
    }
    uint32_t centre() const {
        return frame.pixels.empty() ? 0xFFFFFFFF
                                    : frame.pixels[size_t(kHeight / 2) * kWidth + kWidth / 2];
    }

    VideoFrame frame;
    StreamStatus status;
    int frames = 0;
    std::vector<std::string> statuses;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int wakes_ = 0;
};

bool near(uint32_t pixel, uint32_t colour) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = int(pixel >> shift & 0xFF);
        const int b = int(colour >> shift & 0xFF);
        if (std::abs(a - b) > 16)
            return false;
    }
    return true;
}

class StreamPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(camera.start()); }

    StreamRequest request(const std::string& path = "/video.mjpg") const {
        StreamRequest r;
        r.address = "http://127.0.0.1:" + std::to_string(camera.port()) + path;
        r.host_name = "cam.test";
        r.user = "admin";
        r.password = "pw:s3cret";
        r.width = kWidth;
        r.height = kHeight;
        r.background = kBars;
        return r;
    }
    std::unique_ptr<StreamPlayer> play(StreamRequest r) {
        return std::make_unique<StreamPlayer>(std::move(r), [this] { watcher.wake(); });
    }

    MjpegServer camera{"admin", "pw:s3cret"};
    Watcher watcher;
};

TEST_F(StreamPlayerTest, HandsOverTheNewestPictureFittedWithBarsAndItsStamp) {
    auto player = play(request());
    ASSERT_TRUE(watcher.until(*player, [&] { return near(watcher.centre(), 0x00C02020); }))
        << watcher.status.text;
    const VideoFrame& f = watcher.frame;
    EXPECT_EQ(f.width, kWidth);
    EXPECT_EQ(f.height, kHeight);
    // 704 x 480 fills the width; the row left over is the bars' colour.
    EXPECT_EQ(f.picture.left, 0);
    EXPECT_EQ(f.picture.right, kWidth);
    EXPECT_EQ(f.picture.bottom - f.picture.top, 481);
    EXPECT_EQ(f.pixels[size_t(kHeight - 1) * kWidth + 5], kBars);
    EXPECT_GT(f.number, 0);
    EXPECT_GT(f.render_us, 0);
    EXPECT_EQ(watcher.statuses.front(), "Connecting to cam.test\u2026");
    EXPECT_EQ(watcher.status.state, StreamStatus::State::playing);

    camera.set_colour(0x002040D0);
    EXPECT_TRUE(watcher.until(*player, [&] { return near(watcher.centre(), 0x002040D0); }))
        << std::hex << watcher.centre();
}

TEST_F(StreamPlayerTest, GoesThroughTheProxyWhenOneIsSet) {
    nalvtest::ForwardProxy proxy;
    ASSERT_TRUE(proxy.Start()) << proxy.error();
    StreamRequest r = request();
    r.proxy_address = "127.0.0.1";
    r.proxy_port = proxy.Port();
    auto player = play(std::move(r));
    ASSERT_TRUE(watcher.until(*player, [&] { return near(watcher.centre(), 0x00C02020); }))
        << watcher.status.text;
    EXPECT_NE(proxy.Log().find("127.0.0.1:" + std::to_string(camera.port())), std::string::npos)
        << proxy.Log();
}

TEST_F(StreamPlayerTest, AtItsOwnSizeThePictureIsCentred) {
    auto player = play(request());
    player->set_scale(PictureScale::original);
    ASSERT_TRUE(watcher.until(*player, [&] { return !watcher.frame.pixels.empty(); }));
    EXPECT_EQ(watcher.frame.picture.left, 1);
    EXPECT_EQ(watcher.frame.picture.top, 1);
    EXPECT_EQ(watcher.frame.picture.right, 705);
    EXPECT_EQ(watcher.frame.pixels[0], kBars);
    EXPECT_TRUE(near(watcher.frame.pixels[size_t(kWidth) + 1], 0x00C02020));
}

TEST_F(StreamPlayerTest, SaysWhyAStreamFailsAndTriesAgainLater) {
    int closed_port = 0;
    const int closed = nalvtest::ListenOnLoopback(1, &closed_port);
    close(closed);
    const struct {
        const char* name;
        std::string address;
        std::string password;
        std::string text;
    } cases[] = {
        {"401", "", "wrong", "No video from cam.test: wrong user or password (401)"},
        {"404", "/nothing.mjpg", "pw:s3cret",
         "No video from cam.test: no stream at /nothing.mjpg (404)"},
        {"refused", "http://127.0.0.1:" + std::to_string(closed_port) + "/video.mjpg", "pw:s3cret",
         "No video from cam.test: connection refused"},
    };
    for (const auto& c : cases) {
        StreamRequest r = request(c.address.starts_with("/") ? c.address : "/video.mjpg");
        if (c.address.starts_with("http"))
            r.address = c.address;
        r.password = c.password;
        Watcher local;
        auto player = std::make_unique<StreamPlayer>(std::move(r), [&] { local.wake(); });
        ASSERT_TRUE(local.until(*player, [&] {
            return local.status.state == StreamStatus::State::waiting;
        })) << c.name;
        EXPECT_EQ(local.status.text, c.text + " \u2014 trying again in 1 s") << c.name;
        // The next attempt waits twice as long.
        EXPECT_TRUE(local.until(*player, [&] {
            return local.status.text.ends_with("trying again in 2 s");
        })) << c.name;
        EXPECT_EQ(local.frames, 0);
    }
}

TEST_F(StreamPlayerTest, AStreamThatFallsSilentIsLeftAndPlaysAgainWhenItComesBack) {
    auto player = play(request());
    ASSERT_TRUE(watcher.until(*player, [&] { return watcher.frames > 0; }));
    camera.set_silent(true);
    ASSERT_TRUE(watcher.until(
        *player, [&] { return watcher.status.state == StreamStatus::State::waiting; }));
    EXPECT_EQ(watcher.status.text,
              "No video from cam.test: no picture for 5 s \u2014 trying again in 1 s");
    camera.set_silent(false);
    const int before = watcher.frames;
    EXPECT_TRUE(watcher.until(*player, [&] {
        return watcher.frames > before && watcher.status.state == StreamStatus::State::playing;
    }));
    EXPECT_GE(camera.requests(), 2);
}

TEST_F(StreamPlayerTest, EndsAtOnceWhileAConnectHangs) {
    nalvtest::FullBacklogPeer peer;
    ASSERT_TRUE(peer.full());
    StreamRequest r = request();
    r.address = "http://127.0.0.1:" + std::to_string(peer.port()) + "/video.mjpg";
    auto player = play(std::move(r));
    ASSERT_TRUE(watcher.until(
        *player, [&] { return watcher.status.state == StreamStatus::State::connecting; }));
    std::this_thread::sleep_for(200ms);
    player.reset();
    EXPECT_EQ(watcher.frames, 0);
}

TEST_F(StreamPlayerTest, RecordsAPlayableFileAndPlaysItBack) {
    nalvtest::ScratchFolder scratch;
    ASSERT_TRUE(scratch.Make("viewer-record"));
    const std::filesystem::path file = scratch.File("clip.mkv");
    auto player = play(request());
    ASSERT_TRUE(watcher.until(*player, [&] { return watcher.frames > 0; }));
    std::string error;
    ASSERT_TRUE(player->start_recording(file, error)) << error;
    EXPECT_FALSE(player->start_recording(file, error));
    EXPECT_EQ(error, "already recording");
    std::this_thread::sleep_for(2s);
    bool complete = false;
    ASSERT_TRUE(player->stop_recording(complete));
    EXPECT_TRUE(complete);
    EXPECT_FALSE(player->stop_recording(complete));

    const std::string probe = "ffprobe -v error -show_entries format=duration:stream=codec_name "
                              "-of default=nw=1 '" +
                              file.string() + "'";
    FILE* pipe = popen(probe.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[256];
    std::string out;
    while (fgets(line, sizeof line, pipe) != nullptr)
        out += line;
    pclose(pipe);
    EXPECT_NE(out.find("codec_name=mjpeg"), std::string::npos) << out;
    const size_t at = out.find("duration=");
    ASSERT_NE(at, std::string::npos) << out;
    const double duration = std::stod(out.substr(at + 9));
    EXPECT_NEAR(duration, 2.0, 0.2) << out;

    // Played back, the recording shows its own colour while the camera shows another.
    camera.set_colour(0x0020C020);
    player->play_file(file.string());
    ASSERT_TRUE(watcher.until(
        *player, [&] { return watcher.status.from_file && near(watcher.centre(), 0x00C02020); }));
    // At its end the live picture comes back.
    EXPECT_TRUE(watcher.until(
        *player, [&] { return !watcher.status.from_file && near(watcher.centre(), 0x0020C020); },
        6000ms));
}

} // namespace
