/*
 * Makes HTTP exchanges over plain blocking sockets, one connection per request. The connecting
 * step hands its caller an open socket, which is then either drained and closed or read for a
 * reply of known length. The header readers and the body reader share one buffer and a running
 * count, so each continues where the last one stopped.
 */
#include "bench/net/bare_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bench {

namespace {

// False on a five-second timeout as well as on an error. A peer that has closed also counts as
// readable, and the receive that follows then returns 0.
bool wait_readable(int sockfd) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(sockfd, &readable);
    timeval limit{5, 0};
    return ::select(sockfd + 1, &readable, nullptr, nullptr, &limit) == 1;
}

// Counts consecutive line ends, a CR in between not counted; two end the header.
void step(int& newlines, char byte) {
    if (byte == '\n')
        ++newlines;
    else if (byte != '\r')
        newlines = 0;
}

bool read_header_bytewise(int sockfd, char* buffer, int size, int& count) {
    int newlines = 0;
    while (count < size && newlines < 2) {
        if (!wait_readable(sockfd) || ::recv(sockfd, buffer + count, 1, 0) != 1)
            return false;
        step(newlines, buffer[count++]);
    }
    return newlines == 2;
}

// Takes from the socket exactly the bytes that the one-byte reads would have taken, so that
// everything after the header is still there for the body's read.
bool read_header_peeking(int sockfd, char* buffer, int size, int& count) {
    // The count of line ends lives across rounds, so a header split between arrivals is still
    // recognised. If one round ends after a field's CR LF, newlines is 1; when CR LF and "OK\n"
    // come next, the scan takes two bytes and leaves the three of the body.
    int newlines = 0;
    while (count < size && newlines < 2) {
        if (!wait_readable(sockfd))
            return false;
        const ssize_t seen =
            ::recv(sockfd, buffer + count, static_cast<size_t>(size - count), MSG_PEEK);
        if (seen <= 0)
            return false;
        int take = 0;
        while (take < seen && newlines < 2)
            step(newlines, buffer[count + take++]);
        // These bytes were just peeked and are still queued, so this receive takes them without
        // waiting.
        if (::recv(sockfd, buffer + count, static_cast<size_t>(take), 0) != take)
            return false;
        count += take;
    }
    return newlines == 2;
}

bool read_rest(int sockfd, char* buffer, int size, int& count) {
    while (count < size) {
        const ssize_t got = ::recv(sockfd, buffer + count, static_cast<size_t>(size - count), 0);
        if (got <= 0)
            return false;
        count += static_cast<int>(got);
    }
    return true;
}

} // namespace

int bare_connect_and_send(uint16_t port, std::string_view request) {
    const int sockfd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (sockfd < 0)
        return -1;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    peer.sin_port = htons(port);
    // A short send counts as failure, and MSG_NOSIGNAL turns a closed peer into an error return
    // instead of a SIGPIPE.
    if (::connect(sockfd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0 ||
        ::send(sockfd, request.data(), request.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(request.size())) {
        ::close(sockfd);
        return -1;
    }
    return sockfd;
}

// Ending the sending side first is what lets a peer that waits for the client's end of stream
// finish and close; without it both sides would wait on each other.
void bare_finish(int sockfd) {
    ::shutdown(sockfd, SHUT_WR);
    char scratch[256];
    while (::recv(sockfd, scratch, sizeof scratch, 0) > 0) {
    }
    ::close(sockfd);
}

bool bare_exchange(uint16_t port, std::string_view request, int reply_length, HeaderRead mode) {
    const int sockfd = bare_connect_and_send(port, request);
    if (sockfd < 0)
        return false;
    char reply[2048];
    const int size = reply_length < int(sizeof reply) ? reply_length : int(sizeof reply);
    int count = 0;
    bool header = true;
    if (mode == HeaderRead::bytewise)
        header = read_header_bytewise(sockfd, reply, size, count);
    else if (mode == HeaderRead::peek)
        header = read_header_peeking(sockfd, reply, size, count);
    // In bulk mode count is still 0, so this reads header and body together. It stops at the known
    // length rather than at end of stream, because LoopbackPeer keeps its side open until the
    // client closes.
    const bool whole = header && read_rest(sockfd, reply, size, count);
    ::close(sockfd);
    return whole;
}

} // namespace bench
