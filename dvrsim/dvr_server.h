// The DVR simulator as an object: an HTTP server on a thread of its own that serves the control's
// page and answers its key requests, for the nalvweb-dvr command and for in-process use.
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
};

class DvrServer {
public:
    explicit DvrServer(DvrServerOptions options);
    ~DvrServer();

    DvrServer(const DvrServer&) = delete;
    DvrServer& operator=(const DvrServer&) = delete;

    // True once the server listens and its first log line "listening on URL" is written; false,
    // with error() saying why, for unusable credentials, an address that cannot be bound, or a
    // second start.
    bool start();

    // Stops listening and returns once every connection has been served. Safe to call twice.
    void stop();

    // The port listened on, or -1 before a successful start.
    int port() const;

    // "http://ADDRESS:PORT/", or empty before a successful start.
    std::string url() const;

    std::vector<std::uint8_t> keys() const;
    std::vector<std::string> log_lines() const;
    const std::string& error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
