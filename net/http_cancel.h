// A slot through which another thread can cut a key request short: the request registers its
// socket here, and an abort shuts that socket down so that every wait on it ends at once.
#pragma once

#include "net/http_failure.h"
#include "platform/sys/winsock.h"

#include <mutex>

struct HttpCancel {
    std::mutex lock;
    SOCKET socket = INVALID_SOCKET;
    bool cancelled = false;
};

// Readies the slot for a request: not cancelled, no socket.
// No result.
void HttpCancelReset(HttpCancel* cancel);

// From any thread: marks the slot cancelled and shuts its registered socket down, so that a
// connect, select or recv in progress on it ends at once.
// No result.
void HttpCancelAbort(HttpCancel* cancel);

// Registers the request's socket right after it is created.
// 0 registered (or no slot); -1 the slot is already cancelled, the socket not registered.
int HttpCancelAttach(HttpCancel* cancel, SOCKET sockfd);

// Unregisters the socket, so that its owner may close it with no other thread touching it.
// 1 if the slot has been cancelled, else 0 (always 0 without a slot).
int HttpCancelDetach(HttpCancel* cancel);

// 1 if the slot has been cancelled, else 0 (always 0 without a slot).
int HttpCancelIsSet(HttpCancel* cancel);

// HttpGet with a cancel slot, which may be null; HttpGet is this call with none. A failure
// record, when given, says where a failed request stopped; the request is the same without.
// As HttpGet; -2 also when the slot is cancelled before or during the request.
int HttpGetEx(const char* path, const char* address, int port, const char* user,
              const char* password, char* buffer, unsigned size, const char* proxyAddress,
              int proxyPort, HttpCancel* cancel, HttpFailure* failure = nullptr);
