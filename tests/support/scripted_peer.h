// A scripted TCP peer on 127.0.0.1 for tests: it records every byte that arrives on each
// connection and answers each connection as its script says.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace nalvtest {

// Bytes the peer sends after waiting delay.
struct PeerChunk {
    std::string bytes;
    std::chrono::milliseconds delay{0};
};

// What the peer does on one connection: wait until the bytes received contain `await` (at once
// when empty), send the chunks in order, then end as `after` says. Whatever the ending, the peer
// goes on recording until the client closes.
struct PeerScript {
    enum class After {
        Close,  // close the sending side: the client reads the end of the stream
        Silent, // keep the connection open and send nothing more
        Reset,  // abort the connection with a reset
    };
    std::string await;
    std::vector<PeerChunk> chunks;
    After after = After::Close;

    // Sends reply once the client's request header has arrived, then closes.
    static PeerScript Reply(std::string reply);
    // Closes at once, before anything arrives.
    static PeerScript CloseAtOnce();
    // Accepts and never sends anything.
    static PeerScript Silent();
    // Resets the connection at once.
    static PeerScript Reset();
};

class ScriptedPeer {
public:
    // Every connection follows script.
    explicit ScriptedPeer(PeerScript script);
    // The i-th connection follows scripts[i]; connections past the end follow the last one.
    explicit ScriptedPeer(std::vector<PeerScript> scripts);
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    int port() const { return m_port; }

    // The number of connections accepted so far.
    std::size_t connections() const;

    // Waits until connection index (0 = the first accepted) has ended, that is the client closed
    // or reset it, and returns every byte that arrived on it; nothing if it did not end in time.
    std::optional<std::string> received(std::size_t index,
                                        std::chrono::milliseconds limit = std::chrono::seconds(5));

    // The bytes that arrived on connection index so far, without waiting ("" if not accepted).
    std::string received_so_far(std::size_t index) const;

private:
    struct Connection;

    void accept_loop();
    void serve(Connection* connection, const PeerScript& script);
    bool read_some(Connection* connection);
    bool wait_stop(std::chrono::milliseconds delay) const;

    std::vector<PeerScript> m_scripts;
    int m_listener = -1;
    int m_port = 0;
    int m_stopPipe[2] = {-1, -1};
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::thread m_acceptor;
};

} // namespace nalvtest
