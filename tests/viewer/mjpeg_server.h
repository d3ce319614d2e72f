// A small MJPEG-over-HTTP camera on loopback for the viewer's tests: GET /video.mjpg with Basic
// credentials answers a multipart stream of solid-colour JPEGs at 25 frames a second, each with
// its number and render time in a comment; it can refuse, answer 401 or 404, fall silent and come
// back, so that every way a stream fails can be shown.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace viewertest {

class MjpegServer {
public:
    MjpegServer(std::string user, std::string password);
    ~MjpegServer();

    // Listens on a free loopback port; false when it cannot.
    bool start();
    int port() const { return port_; }

    // The colour of the frames from now on, 0x00RRGGBB.
    void set_colour(uint32_t colour) { colour_.store(colour); }
    // While silent, connections stay open but no frame is sent.
    void set_silent(bool silent) { silent_.store(silent); }
    // Ends every stream now (new requests are still answered).
    void drop_streams() { ++generation_; }

    // How many stream requests arrived, and how many frames were sent on all of them.
    int requests() const { return requests_.load(); }
    int64_t frames_sent() const { return sent_.load(); }

    // One JPEG of the given colour and size with comment "frame=N t=US".
    static std::vector<uint8_t> jpeg(uint32_t colour, int width, int height, int64_t frame,
                                     int64_t render_us);

    static constexpr int kWidth = 704;
    static constexpr int kHeight = 480;

private:
    void accept_loop();
    void serve(int fd);

    std::string user_;
    std::string password_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<uint32_t> colour_{0x00C02020};
    std::atomic<bool> silent_{false};
    std::atomic<int> generation_{0};
    std::atomic<int> requests_{0};
    std::atomic<int64_t> frame_{0};
    std::atomic<int64_t> sent_{0};
    std::mutex mutex_;
    std::vector<std::thread> clients_;
    std::thread acceptor_;
};

} // namespace viewertest
