// The Windows sockets names over POSIX sockets. The calls that POSIX shares with Winsock
// (socket, connect, select, recv, send, shutdown, getsockopt, inet_addr, inet_ntoa) are the
// system's own; this adds the Winsock-only names and their error numbers.
#pragma once

#include "platform/sys/types.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/socket.h>

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

// Winsock error numbers as the system expects to find them in errno.
constexpr int WSAEWOULDBLOCK = 10035; // a non-blocking connect is in progress
constexpr int WSAETIMEDOUT = 10060;

// Closes a socket; 0 on success, SOCKET_ERROR otherwise.
int closesocket(SOCKET s);

// FIONBIO with *argp != 0 makes the socket non-blocking, 0 blocking again. 0 or SOCKET_ERROR.
int ioctlsocket(SOCKET s, long cmd, unsigned long* argp);

// Winsock's connect: fails with errno WSAEWOULDBLOCK, not EINPROGRESS, while a non-blocking
// connection is being made; every other result is POSIX connect's.
int WSAConnect(SOCKET s, const sockaddr* name, socklen_t namelen);

// Winsock's send, which never raises a signal when the peer has gone: the failure comes back
// as SOCKET_ERROR with errno EPIPE.
ssize_t WSASend(SOCKET s, const void* buf, size_t len, int flags);
