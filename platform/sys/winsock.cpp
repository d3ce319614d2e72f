/*
 * Fits POSIX socket calls to Winsock's conventions, folding results to 0 or SOCKET_ERROR and
 * leaving the reason in errno.
 */
#include "platform/sys/winsock.h"

#include <unistd.h>

int closesocket(SOCKET s) {
    return close(s) == 0 ? 0 : SOCKET_ERROR;
}

int ioctlsocket(SOCKET s, long cmd, unsigned long* argp) {
    if (cmd != static_cast<long>(FIONBIO) || argp == nullptr) {
        errno = EINVAL;
        return SOCKET_ERROR;
    }
    // The system's FIONBIO reads an int, while argp points to an unsigned long that may be wider,
    // so the flag is copied.
    int on = *argp != 0 ? 1 : 0;
    return ioctl(s, FIONBIO, &on) == 0 ? 0 : SOCKET_ERROR;
}

int WSAConnect(SOCKET s, const sockaddr* name, socklen_t namelen) {
    const int rc = connect(s, name, namelen);
    if (rc != 0 && (errno == EINPROGRESS || errno == EAGAIN))
        errno = WSAEWOULDBLOCK;
    return rc;
}

ssize_t WSASend(SOCKET s, const void* buf, size_t len, int flags) {
    return send(s, buf, len, flags | MSG_NOSIGNAL);
}
