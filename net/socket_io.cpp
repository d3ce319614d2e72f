#include "net/socket_io.h"

#include <cstdio>

namespace {

// What the graceful close takes from the receive queue before it closes, so that a reply the
// peer is still sending does not turn the close into a reset.
constexpr int kCloseScratchSize = 256;

// select() on the one socket, for reading and optionally writing. The result is select's; a
// socket number that an fd_set cannot hold fails with EINVAL instead of writing past the set.
int WaitForSocket(SOCKET sockfd, bool forWrite, int seconds, fd_set* readSet, fd_set* writeSet) {
    if (sockfd < 0 || sockfd >= FD_SETSIZE) {
        errno = EINVAL;
        return -1;
    }
    FD_ZERO(readSet);
    FD_SET(sockfd, readSet);
    if (forWrite) {
        FD_ZERO(writeSet);
        FD_SET(sockfd, writeSet);
    }
    timeval limit = {seconds, 0};
    return select(sockfd + 1, readSet, forWrite ? writeSet : nullptr, nullptr,
                  seconds < 0 ? nullptr : &limit);
}

void CloseKeepingErrno(SOCKET sockfd) {
    const int saved = errno;
    closesocket(sockfd);
    errno = saved;
}

} // namespace

int ConnectWithTimeoutKeepOpen(SOCKET sockfd, const sockaddr_in* address, int seconds) {
    SetBlocking(sockfd, false);
    int pending = 0;
    if (WSAConnect(sockfd, reinterpret_cast<const sockaddr*>(address), sizeof *address) != 0) {
        if (errno != WSAEWOULDBLOCK)
            return -1;
        fd_set readSet;
        fd_set writeSet;
        const int ready = WaitForSocket(sockfd, true, seconds, &readSet, &writeSet);
        if (ready == 0) {
            errno = WSAETIMEDOUT;
            return -1;
        }
        // On failure Linux leaves the sets as they were given, so they say nothing here.
        if (ready < 0)
            return -1;
        if (!FD_ISSET(sockfd, &readSet) && !FD_ISSET(sockfd, &writeSet)) {
            std::fputs("select error: sockfd not set\n", stderr);
            return -1;
        }
        socklen_t length = sizeof pending;
        if (getsockopt(sockfd, SOL_SOCKET, SO_ERROR, &pending, &length) != 0)
            return -1;
    }
    SetBlocking(sockfd, true);
    if (pending != 0) {
        errno = pending;
        return -1;
    }
    return 0;
}

int ConnectWithTimeout(SOCKET sockfd, const sockaddr_in* address, int seconds) {
    if (ConnectWithTimeoutKeepOpen(sockfd, address, seconds) == 0)
        return 0;
    CloseKeepingErrno(sockfd);
    return -1;
}

int RecvWithTimeout(SOCKET sockfd, char* buffer, int size, int flags, int seconds) {
    fd_set readSet;
    const int ready = WaitForSocket(sockfd, false, seconds, &readSet, nullptr);
    if (ready == 0) {
        errno = WSAETIMEDOUT;
        return -1;
    }
    // A failed select (EINTR among others) must not fall through to a recv that blocks.
    if (ready < 0)
        return -1;
    if (!FD_ISSET(sockfd, &readSet)) {
        std::fputs("select error: sockfd not set\n", stderr);
        return -1;
    }
    return static_cast<int>(recv(sockfd, buffer, static_cast<size_t>(size), flags));
}

int RecvAll(SOCKET sockfd, char* buffer, int n, int flags, int seconds) {
    int remaining = n;
    while (remaining > 0) {
        const int got =
            RecvWithTimeout(sockfd, buffer + (n - remaining), remaining, flags, seconds);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        remaining -= got;
    }
    return n > 0 ? n - remaining : 0;
}

int SendAll(SOCKET sockfd, const char* data, int n, int flags) {
    int remaining = n;
    while (remaining > 0) {
        // A send that returns 0 leaves errno alone; clear it so a stale EINTR cannot loop.
        errno = 0;
        const ssize_t sent =
            WSASend(sockfd, data + (n - remaining), static_cast<size_t>(remaining), flags);
        if (sent <= 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        remaining -= static_cast<int>(sent);
    }
    return n;
}

void SetBlocking(SOCKET sockfd, bool blocking) {
    unsigned long nonBlocking = blocking ? 0 : 1;
    ioctlsocket(sockfd, FIONBIO, &nonBlocking);
}

void CloseGracefully(SOCKET sockfd) {
    if (sockfd == INVALID_SOCKET)
        return;
    SetBlocking(sockfd, false);
    if (shutdown(sockfd, SHUT_WR) == 0) {
        char scratch[kCloseScratchSize];
        recv(sockfd, scratch, sizeof scratch, 0);
    }
    closesocket(sockfd);
}
