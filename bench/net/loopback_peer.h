// A loopback HTTP peer for the network benchmarks: it notes the moment each request's header
// has arrived in full, answers with a fixed reply and waits for the client to close.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace bench {

using Clock = std::chrono::steady_clock;

struct PeerExchange {
    Clock::time_point header_end; // right after the receive that completed the request header
    std::string request;          // the bytes as they arrived
    bool complete = false;        // the header ended before the client closed
};

class LoopbackPeer {
public:
    // Listens on 127.0.0.1 at a free port; throws std::runtime_error when it cannot.
    explicit LoopbackPeer(std::string reply);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    uint16_t port() const { return port_; }

    // Waits until the peer has closed the next connection, and tells what it saw on it.
    PeerExchange next_exchange();

private:
    void serve();
    PeerExchange serve_one(int connection);

    int listener_ = -1;
    uint16_t port_ = 0;
    std::string reply_;
    std::mutex lock_;
    std::condition_variable finished_;
    std::deque<PeerExchange> exchanges_;
    bool stopped_ = false;
    std::thread thread_;
};

} // namespace bench
