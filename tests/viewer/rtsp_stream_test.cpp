// The stream thread playing H.264 over RTSP from GStreamer's RTSP server, started by the test on
// a free loopback port with Debian's own Python.
#include "viewer/stream_player.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The RTSP camera as a child process; its port, or 0 when it did not start.
class RtspCamera {
public:
    RtspCamera() {
        int to_child[2];
        int from_child[2];
        if (pipe(to_child) != 0 || pipe(from_child) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(to_child[0], 0);
            dup2(from_child[1], 1);
            close(to_child[1]);
            close(from_child[0]);
            execl("/usr/bin/python3", "python3", RTSP_CAMERA_SCRIPT, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(to_child[0]);
        close(from_child[1]);
        input_ = to_child[1];
        FILE* out = fdopen(from_child[0], "r");
        char line[64] = {};
        if (out != nullptr && fgets(line, sizeof line, out) != nullptr)
            std::sscanf(line, "port %d", &port_);
        if (out != nullptr)
            fclose(out);
    }
    ~RtspCamera() {
        if (input_ >= 0)
            close(input_); // its end of input ends it
        if (pid_ > 0) {
            for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(100ms);
            if (kill(pid_, 0) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
    }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int port_ = 0;
};

TEST(RtspStream, PlaysH264FromAnRtspServer) {
    RtspCamera camera;
    ASSERT_GT(camera.port(), 0) << "the GStreamer RTSP server did not start";
    StreamRequest request;
    request.address = "rtsp://127.0.0.1:" + std::to_string(camera.port()) + "/ch1";
    request.host_name = "cam.test";
    request.width = 706;
    request.height = 482;
    std::mutex mutex;
    std::condition_variable woken;
    bool wake = false;
    StreamPlayer player(request, [&] {
        std::lock_guard lock(mutex);
        wake = true;
        woken.notify_all();
    });
    VideoFrame frame;
    StreamStatus status;
    const auto end = std::chrono::steady_clock::now() + 15s;
    uint32_t centre = 0;
    int frames = 0;
    while (std::chrono::steady_clock::now() < end && frames < 10) {
        {
            std::unique_lock lock(mutex);
            woken.wait_for(lock, 100ms, [&] { return wake; });
            wake = false;
        }
        if (player.slot().take(frame, status).frame) {
            ++frames;
            centre = frame.pixels[size_t(241) * 706 + 353];
        }
    }
    ASSERT_GE(frames, 10) << status.text;
    // The server's solid blue, through H.264 and back.
    EXPECT_NEAR(int(centre >> 16 & 0xFF), 0x20, 16);
    EXPECT_NEAR(int(centre >> 8 & 0xFF), 0x40, 16);
    EXPECT_NEAR(int(centre & 0xFF), 0xD0, 16);
    EXPECT_EQ(frame.picture.bottom - frame.picture.top, 481);
}

} // namespace
