// The DVR simulator as an object: an HTTP server on a thread of its own that serves the control's
// page, answers its key requests and streams the DVR's screen, for the nalvweb-dvr command and
// for in-process use.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct DvrServerOptions {
    std::string bind_address = "127.0.0.1";
    // 0 lets the system pick a free port; port() then tells which.
    int port = 0;
    std::string user;
    std::string password;
    // Where each log line is also written, flushed at once; nothing when null.
    std::ostream* echo = nullptr;
    // The screen's size and frame rate.
    int width = 704;
    int height = 480;
    int fps = 25;
};

// Why a screen of that size and frame rate cannot be served, or empty when it can.
std::string screen_problem(int width, int height, int fps);

class DvrServer {
public:
    explicit DvrServer(DvrServerOptions options);
    ~DvrServer();

    DvrServer(const DvrServer&) = delete;
    DvrServer& operator=(const DvrServer&) = delete;

    // True once the server listens and its first log line "listening on URL" is written (and
    // "video on URL (WxH, N fps)" to the echo); false, with error() saying why, for unusable
    // credentials or screen settings, an address that cannot be bound, or a second start.
    bool start();

    // Stops listening and returns once every connection has been served. Safe to call twice.
    void stop();

    // The port listened on, or -1 before a successful start.
    int port() const;

    // "http://ADDRESS:PORT/", or empty before a successful start.
    std::string url() const;

    // "http://ADDRESS:PORT/video.mjpg", or empty before a successful start.
    std::string video_url() const;

    // The frames rendered so far.
    std::uint64_t frames_rendered() const;

    std::vector<std::uint8_t> keys() const;
    std::vector<std::string> log_lines() const;
    const std::string& error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
