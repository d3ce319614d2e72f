// Blocking socket operations whose every wait is bounded: the timed connect, receive and send
// that the HTTP key-command client is built on, and its graceful close.
#pragma once

#include "platform/sys/winsock.h"

// Time-outs are whole seconds; a negative number of seconds waits without limit. A time-out
// leaves WSAETIMEDOUT in errno, a refused connection the socket's pending error.

// 0: connected, the socket back in blocking mode; -1: failed, the socket closed.
int ConnectWithTimeout(SOCKET sockfd, const sockaddr_in* address, int seconds);

// As ConnectWithTimeout, but a failure leaves the socket open for its owner to close: for an
// owner that must withdraw the socket from other threads before the number can be reused.
// 0: connected, the socket back in blocking mode; -1: failed, the socket still open.
int ConnectWithTimeoutKeepOpen(SOCKET sockfd, const sockaddr_in* address, int seconds);

// Bytes received (at least 1); 0 when the peer has closed; -1 on failure or time-out.
int RecvWithTimeout(SOCKET sockfd, char* buffer, int size, int flags, int seconds);

// n, or fewer when the peer closed first (0 for an n of 0 or less); -1 on failure or time-out.
int RecvAll(SOCKET sockfd, char* buffer, int n, int flags, int seconds);

// n; -1 on failure. Sends wait without a time-out and never raise SIGPIPE.
int SendAll(SOCKET sockfd, const char* data, int n, int flags);

// No result: switches the socket between blocking and non-blocking mode.
void SetBlocking(SOCKET sockfd, bool blocking);

// No result: ends the sending side, drops what has already arrived, and closes the socket.
// INVALID_SOCKET is ignored.
void CloseGracefully(SOCKET sockfd);
