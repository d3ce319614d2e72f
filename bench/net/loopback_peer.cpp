#include "bench/net/loopback_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace bench {

LoopbackPeer::LoopbackPeer(std::string reply) : reply_(std::move(reply)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0)
        throw std::runtime_error("peer: no socket");
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener_);
        throw std::runtime_error("peer: cannot listen on loopback");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

LoopbackPeer::~LoopbackPeer() {
    // Shutting a listening socket down ends the accept that the peer thread is waiting in.
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
}

PeerExchange LoopbackPeer::next_exchange() {
    std::unique_lock hold(lock_);
    finished_.wait(hold, [this] { return !exchanges_.empty() || stopped_; });
    if (exchanges_.empty())
        return {};
    PeerExchange exchange = std::move(exchanges_.front());
    exchanges_.pop_front();
    return exchange;
}

void LoopbackPeer::serve() {
    for (;;) {
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            break;
        }
        PeerExchange exchange = serve_one(connection);
        ::close(connection);
        std::lock_guard hold(lock_);
        exchanges_.push_back(std::move(exchange));
        finished_.notify_one();
    }
    std::lock_guard hold(lock_);
    stopped_ = true;
    finished_.notify_all();
}

PeerExchange LoopbackPeer::serve_one(int connection) {
    PeerExchange exchange;
    char chunk[1024];
    while (!exchange.complete) {
        const ssize_t got = ::recv(connection, chunk, sizeof chunk, 0);
        if (got <= 0)
            return exchange;
        exchange.request.append(chunk, static_cast<size_t>(got));
        if (exchange.request.find("\r\n\r\n") != std::string::npos) {
            exchange.header_end = Clock::now();
            exchange.complete = true;
        }
    }
    ::send(connection, reply_.data(), reply_.size(), MSG_NOSIGNAL);
    // The client closes first, as the key client does after its one reply; waiting for that
    // keeps the next exchange from overlapping this one.
    while (::recv(connection, chunk, sizeof chunk, 0) > 0) {
    }
    // The client has closed its side by now; ending with a reset rather than a FIN spares the
    // client's port the TIME_WAIT that would otherwise outlast the benchmark by a minute, and
    // tens of thousands of them would run the machine out of loopback ports.
    const linger abort_on_close{1, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
    return exchange;
}

} // namespace bench
