// Blocking socket operations whose every wait is bounded: the timed connect, receive and send
// that the HTTP key-command client is built on, and its graceful close.
#pragma once

#include "platform/sys/winsock.h"

// Time-outs are whole seconds; a negative number of seconds waits without limit. A time-out
// leaves WSAETIMEDOUT in errno, a refused connection the socket's pending error.

// 0 connected, the socket back in blocking mode; -1 failed, the socket closed.
int ConnectWithTimeout(SOCKET sockfd, const sockaddr_in* address, int seconds);

// For an owner that must withdraw the socket from other threads before its number is reused.
// 0 connected, the socket back in blocking mode; -1 failed, the socket still open.
int ConnectWithTimeoutKeepOpen(SOCKET sockfd, const sockaddr_in* address, int seconds);

// Bytes received (at least 1); 0 when the peer has closed; -1 on failure or time-out.
int RecvWithTimeout(SOCKET sockfd, char* buffer, int size, int flags, int seconds);

// n, or fewer if the peer closed first (0 for n <= 0); -1 on failure or time-out.
int RecvAll(SOCKET sockfd, char* buffer, int n, int flags, int seconds);

// Waits without a time-out and never raises SIGPIPE.
// n; -1 on failure.
int SendAll(SOCKET sockfd, const char* data, int n, int flags);

// No result: switches the socket between blocking and non-blocking mode.
void SetBlocking(SOCKET sockfd, bool blocking);

// Ends the sending side, drops up to 256 bytes that have arrived, and closes the socket.
// No result; INVALID_SOCKET is ignored.
void CloseGracefully(SOCKET sockfd);
