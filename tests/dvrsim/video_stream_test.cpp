// The DVR's screen as a client of its stream, its snapshot and its state sees it.
#include "dvrsim/camera_palette.h"
#include "dvrsim/dvr_server.h"

#include "mjpeg_client.h"
#include "raw_http.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using ::testing::HasSubstr;
using namespace std::chrono;

namespace {

constexpr char kToken[] = "YWRtaW46czNjcmV0"; // admin:s3cret
constexpr char kKeyPath[] = "/cgi-bin/admin/k7tzkeyctrl.cgi?KeyValue=";

class VideoStreamTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.start()) << server_.error(); }

    int key(const std::string& code) {
        return raw_exchange(server_.port(), get_request(kKeyPath + code, kToken)).status;
    }

    double share_of_camera(const std::string& jpeg, int channel) {
        const std::optional<DecodedImage> image = decode_jpeg(jpeg);
        if (!image)
            return -1;
        const CameraColour c = camera_colour(channel);
        return colour_share(*image, c.red, c.green, c.blue);
    }

    DvrServer server_{DvrServerOptions{"127.0.0.1", 0, "admin", "s3cret", nullptr}};
};

} // namespace

TEST_F(VideoStreamTest, StreamsNumberedStampedJpegParts) {
    MjpegClient client(server_.port(), "/video.mjpg", kToken);
    const std::string& header = client.header();
    ASSERT_THAT(header, ::testing::StartsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_THAT(
        header,
        HasSubstr("\r\nContent-Type: multipart/x-mixed-replace; boundary=nalvwebframe\r\n"));
    EXPECT_THAT(header, HasSubstr("\r\nCache-Control: no-cache\r\n"));
    EXPECT_THAT(header, ::testing::Not(HasSubstr("Content-Length")));

    std::uint64_t last_frame = 0;
    std::int64_t last_stamp = 0;
    for (int i = 0; i < 50; ++i) {
        const std::optional<StreamPart> part = client.next_part();
        ASSERT_TRUE(part) << "part " << i;
        EXPECT_THAT(part->header, HasSubstr("\r\nContent-Type: image/jpeg\r\n"));
        EXPECT_GT(part->frame, last_frame);
        EXPECT_GT(part->timestamp_us, last_stamp);
        // The frame says the same of itself, for a client that sees only the JPEG.
        EXPECT_EQ(leading_comment(part->jpeg), "frame=" + std::to_string(part->frame) +
                                                   " t=" + std::to_string(part->timestamp_us));
        const std::optional<DecodedImage> image = decode_jpeg(part->jpeg);
        ASSERT_TRUE(image) << "part " << i;
        EXPECT_EQ(image->width, 704);
        EXPECT_EQ(image->height, 480);
        last_frame = part->frame;
        last_stamp = part->timestamp_us;
    }
    // The stamps are of the realtime clock.
    const auto now_us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(static_cast<double>(last_stamp), static_cast<double>(now_us), 5e6);
}

TEST_F(VideoStreamTest, ACameraKeyFillsTheFrameWithItsColourWithinTwoFrames) {
    MjpegClient client(server_.port(), "/video.mjpg", kToken);
    const std::optional<StreamPart> before = client.next_part();
    ASSERT_TRUE(before);
    EXPECT_GT(share_of_camera(before->jpeg, 1), 0.7);
    EXPECT_LT(share_of_camera(before->jpeg, 3), 0.05);

    ASSERT_EQ(key("0xa3"), 200);
    // Frames in flight when the key was answered may still show camera 1; the stream is read
    // from here on, so the first or second frame rendered after the reply must show camera 3.
    const std::uint64_t rendered = server_.frames_rendered();
    double share = 0;
    while (const std::optional<StreamPart> part = client.next_part()) {
        if (part->frame > rendered + 2)
            break;
        if (part->frame > rendered)
            share = std::max(share, share_of_camera(part->jpeg, 3));
    }
    EXPECT_GT(share, 0.7);
}

TEST_F(VideoStreamTest, SplitsShowEachCameraInItsTile) {
    ASSERT_EQ(key("0x0d"), 200);
    const RawReply snapshot = raw_exchange(server_.port(), get_request("/snapshot.jpg", kToken));
    ASSERT_EQ(snapshot.status, 200);
    EXPECT_EQ(header_field(snapshot, "Content-Type"), "image/jpeg");
    for (int channel = 1; channel <= 4; ++channel) {
        const double share = share_of_camera(snapshot.body, channel);
        EXPECT_GT(share, 0.15) << channel;
        EXPECT_LT(share, 0.3) << channel;
    }
    EXPECT_LT(share_of_camera(snapshot.body, 5), 0.02);
}

TEST_F(VideoStreamTest, StateFollowsTheKeys) {
    for (const char* code : {"0xa6", "0x0d", "0xa9", "0xb3", "0xaf", "0xaa", "0xac"})
        ASSERT_EQ(key(code), 200) << code;
    const RawReply state = raw_exchange(server_.port(), get_request("/state", kToken));
    ASSERT_EQ(state.status, 200);
    EXPECT_EQ(header_field(state, "Content-Type"), "application/json");
    for (const char* piece : {"\"mode\":\"split4\"", "\"camera\":6", "\"cameras\":[5,6,7,8]",
                              "\"menu\":{\"open\":true,\"row\":\"date\"", "\"speed\":2",
                              "\"active\":true", "\"recording\":true"})
        EXPECT_THAT(state.body, HasSubstr(piece));
    // Each change is logged after the key that made it.
    const std::vector<std::string> log = server_.log_lines();
    const auto at = std::find(log.begin(), log.end(), "key 0x0d 4 Select user admin");
    ASSERT_NE(at, log.end());
    EXPECT_EQ(*(at + 1), "view 4-split page 2");
}

TEST_F(VideoStreamTest, TheSequenceGoesOnAndIsLoggedWhileNoOneWatches) {
    ASSERT_EQ(key("0x16"), 200);
    std::this_thread::sleep_for(milliseconds(3400));
    const std::vector<std::string> log = server_.log_lines();
    EXPECT_NE(std::find(log.begin(), log.end(), "view camera 2"), log.end());
    EXPECT_EQ(server_.frames_rendered(), 0u);
}

TEST_F(VideoStreamTest, RendersOnlyWhileSomeoneWatchesAndOnceForAll) {
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_EQ(server_.frames_rendered(), 0u);

    constexpr int kWatchers = 16;
    std::vector<std::unique_ptr<MjpegClient>> clients;
    for (int i = 0; i < kWatchers; ++i)
        clients.push_back(std::make_unique<MjpegClient>(server_.port(), "/video.mjpg", kToken));
    std::vector<std::vector<StreamPart>> seen(kWatchers);
    std::vector<std::thread> readers;
    for (int i = 0; i < kWatchers; ++i) {
        readers.emplace_back([&, i] {
            for (int n = 0; n < 10; ++n) {
                if (std::optional<StreamPart> part = clients[i]->next_part())
                    seen[i].push_back(std::move(*part));
            }
        });
    }
    for (std::thread& t : readers)
        t.join();
    // Every watcher had its frames, and a frame's number stands for the same bytes for all:
    // it was rendered once.
    for (int i = 0; i < kWatchers; ++i) {
        ASSERT_EQ(seen[i].size(), 10u) << i;
        for (const StreamPart& part : seen[i]) {
            for (const StreamPart& first : seen[0]) {
                if (first.frame == part.frame) {
                    EXPECT_EQ(first.jpeg, part.jpeg);
                }
            }
        }
    }
    clients.clear();
    std::this_thread::sleep_for(milliseconds(200));
    const std::uint64_t after = server_.frames_rendered();
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(server_.frames_rendered(), after);
}

TEST_F(VideoStreamTest, AWatcherThatStopsReadingHoldsNoOneBack) {
    // A small receive buffer fills within a few frames; from then on each send to it waits.
    MjpegClient stalled(server_.port(), "/video.mjpg", kToken, 4096);
    ASSERT_FALSE(stalled.header().empty());
    std::this_thread::sleep_for(milliseconds(1500));

    MjpegClient watcher(server_.port(), "/video.mjpg", kToken);
    const auto begin = steady_clock::now();
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(watcher.next_part()) << i;
    // 25 frames at 25 a second take a second; a watcher held back by the other would wait for
    // its send's time-out of several seconds.
    EXPECT_LT(steady_clock::now() - begin, seconds(3));

    const auto key_begin = steady_clock::now();
    EXPECT_EQ(key("0xa2"), 200);
    EXPECT_LT(steady_clock::now() - key_begin, seconds(1));

    // Reading again, the slow watcher gets what was buffered for it and then the newest frame:
    // those rendered while its send waited were dropped.
    std::uint64_t previous = 0;
    bool skipped = false;
    for (int i = 0; i < 100 && !skipped; ++i) {
        const std::optional<StreamPart> part = stalled.next_part();
        ASSERT_TRUE(part) << i;
        skipped = previous != 0 && part->frame > previous + 1;
        previous = part->frame;
    }
    EXPECT_TRUE(skipped);
}
