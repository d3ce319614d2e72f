/*
 * Plays scripted TCP connections on background threads: one thread accepts, and each accepted
 * connection gets a thread of its own that runs serve. Those threads record bytes and the end of a
 * connection under m_lock and signal m_changed, on which received waits. Stopping goes through a
 * pipe that every poll watches, and the destructor joins the threads before it closes the
 * descriptors they use.
 */
#include "tests/support/scripted_peer.h"

#include "tests/support/loopback_listener.h"

#include <cerrno>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace nalvtest {

// bytes and ended change under m_lock. fd is -1 once a reset has closed it, which keeps the
// destructor from closing it again.
struct ScriptedPeer::Connection {
    int fd = -1;
    std::string bytes;
    bool ended = false;
    std::thread thread;
};

PeerScript PeerScript::Reply(std::string reply) {
    // Waits for the blank line that ends an HTTP header, so a request body may still be on its way
    // when the reply goes out.
    return PeerScript{"\r\n\r\n", {{std::move(reply)}}, After::Close};
}
PeerScript PeerScript::CloseAtOnce() {
    // An empty await is found even in an empty string, so serve goes on without reading.
    return PeerScript{"", {}, After::Close};
}
PeerScript PeerScript::Silent() {
    return PeerScript{"", {}, After::Silent};
}
PeerScript PeerScript::Reset() {
    return PeerScript{"", {}, After::Reset};
}

ScriptedPeer::ScriptedPeer(PeerScript script) : ScriptedPeer(std::vector<PeerScript>{script}) {}

ScriptedPeer::ScriptedPeer(std::vector<PeerScript> scripts) : m_scripts(std::move(scripts)) {
    if (m_scripts.empty())
        throw std::invalid_argument("ScriptedPeer needs at least one script");
    if (pipe(m_stopPipe) != 0)
        throw std::runtime_error("ScriptedPeer: pipe failed");
    m_listener = ListenOnLoopback(16, &m_port);
    if (m_listener < 0)
        throw std::runtime_error("ScriptedPeer: cannot listen on 127.0.0.1");
    m_acceptor = std::thread([this] { accept_loop(); });
}

ScriptedPeer::~ScriptedPeer() {
    // One byte in the pipe wakes every wait of every thread at once, since none of them reads it.
    const char stop = 1;
    (void)!write(m_stopPipe[1], &stop, 1);
    // The acceptor is joined first: after that no connection can be added, and the list can be
    // walked without the lock.
    m_acceptor.join();
    for (auto& connection : m_connections) {
        connection->thread.join();
        if (connection->fd >= 0)
            close(connection->fd);
    }
    close(m_listener);
    close(m_stopPipe[0]);
    close(m_stopPipe[1]);
}

std::size_t ScriptedPeer::connections() const {
    std::lock_guard hold(m_lock);
    return m_connections.size();
}

std::optional<std::string> ScriptedPeer::received(std::size_t index,
                                                  std::chrono::milliseconds limit) {
    std::unique_lock hold(m_lock);
    // The index may not be accepted yet; accepting and ending both signal m_changed, so the test
    // is made again after either.
    const bool ended = m_changed.wait_for(
        hold, limit, [&] { return index < m_connections.size() && m_connections[index]->ended; });
    if (!ended)
        return std::nullopt;
    return m_connections[index]->bytes;
}

std::string ScriptedPeer::received_so_far(std::size_t index) const {
    std::lock_guard hold(m_lock);
    return index < m_connections.size() ? m_connections[index]->bytes : std::string();
}

void ScriptedPeer::accept_loop() {
    for (;;) {
        pollfd waits[2] = {{m_listener, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 && errno != EINTR)
            return;
        if (waits[1].revents != 0)
            return;
        if (waits[0].revents == 0)
            continue;
        const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard hold(m_lock);
        const std::size_t index = m_connections.size();
        // With two scripts, connection 1 takes script 1 and connection 2 takes min(2, 1) = 1
        // again. m_scripts is not changed after construction, so the thread can keep the
        // reference.
        const PeerScript& script = m_scripts[std::min(index, m_scripts.size() - 1)];
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        // The vector may move its pointers as it grows, but the Connection itself stays put, so
        // its thread can hold this address.
        Connection* raw = connection.get();
        m_connections.push_back(std::move(connection));
        raw->thread = std::thread([this, raw, &script] { serve(raw, script); });
        m_changed.notify_all();
    }
}

void ScriptedPeer::serve(Connection* connection, const PeerScript& script) {
    bool open = true;
    for (;;) {
        std::unique_lock hold(m_lock);
        // Searches all bytes so far, so an await split over two reads is still found. The lock is
        // released before read_some, which takes it itself.
        if (connection->bytes.find(script.await) != std::string::npos)
            break;
        hold.unlock();
        if (!read_some(connection)) {
            open = false;
            break;
        }
    }
    for (const PeerChunk& chunk : script.chunks) {
        if (!open || wait_stop(chunk.delay))
            break;
        // MSG_NOSIGNAL turns a send to a closed connection into an error here; otherwise SIGPIPE
        // could end the test program.
        if (send(connection->fd, chunk.bytes.data(), chunk.bytes.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(chunk.bytes.size()))
            break;
    }
    if (open && script.after == PeerScript::After::Reset) {
        // A zero linger time turns the close into a reset.
        linger abort{1, 0};
        setsockopt(connection->fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        close(connection->fd);
        connection->fd = -1;
        open = false;
    }
    // Only the sending side is shut, so what the client still sends is recorded by the loop below.
    if (open && script.after == PeerScript::After::Close)
        shutdown(connection->fd, SHUT_WR);
    while (open && read_some(connection)) {
    }
    std::lock_guard hold(m_lock);
    // Also reached after a scripted reset, without waiting for the client to close.
    connection->ended = true;
    m_changed.notify_all();
}

// Waits for bytes on the connection and records them: false once the client has closed or
// reset it, or the peer is stopping.
bool ScriptedPeer::read_some(Connection* connection) {
    pollfd waits[2] = {{connection->fd, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
    // An interrupted wait counts as still open, and the callers' loops come back to wait again.
    if (poll(waits, 2, -1) < 0)
        return errno == EINTR;
    if (waits[1].revents != 0)
        return false;
    char bytes[4096];
    const ssize_t got = recv(connection->fd, bytes, sizeof bytes, 0);
    if (got <= 0)
        return got < 0 && errno == EINTR;
    std::lock_guard hold(m_lock);
    connection->bytes.append(bytes, static_cast<std::size_t>(got));
    m_changed.notify_all();
    return true;
}

// Sleeps for delay: true if the peer began stopping meanwhile.
bool ScriptedPeer::wait_stop(std::chrono::milliseconds delay) const {
    // The delay is the poll's timeout, so a long pause ends as soon as the destructor writes its
    // byte.
    pollfd wait = {m_stopPipe[0], POLLIN, 0};
    return poll(&wait, 1, static_cast<int>(delay.count())) > 0;
}

} // namespace nalvtest
