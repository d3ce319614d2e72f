// A slot through which another thread can cut a key request short: the request registers its
// socket here, and an abort shuts that socket down so that every wait on it ends at once.
#pragma once

#include "platform/sys/winsock.h"

#include <mutex>

struct HttpCancel {
    std::mutex lock;
    SOCKET socket = INVALID_SOCKET;
    bool cancelled = false;
};

// No result: readies the slot for a request, not cancelled and with no socket.
void HttpCancelReset(HttpCancel* cancel);

// No result: from any thread, marks the slot cancelled and shuts its registered socket down, so
// that a connect, select or recv in progress on it ends at once.
void HttpCancelAbort(HttpCancel* cancel);

// 0: the socket is registered (or there is no slot); -1: the slot is already cancelled and the
// socket was not registered.
int HttpCancelAttach(HttpCancel* cancel, SOCKET sockfd);

// 1 if the slot has been cancelled, else 0 (always 0 without a slot). Unregisters the socket, so
// the caller may close it afterwards without another thread touching the number.
int HttpCancelDetach(HttpCancel* cancel);

// 1 if the slot has been cancelled, else 0 (always 0 without a slot).
int HttpCancelIsSet(HttpCancel* cancel);

// HttpGet with a cancel slot, which may be null. Results as HttpGet's; -2 also when the slot is
// cancelled before or during the request.
int HttpGetEx(const char* path, const char* address, int port, const char* user,
              const char* password, char* buffer, unsigned size, const char* proxyAddress,
              int proxyPort, HttpCancel* cancel);
