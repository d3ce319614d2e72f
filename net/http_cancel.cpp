#include "net/http_cancel.h"

void HttpCancelReset(HttpCancel* cancel) {
    std::lock_guard<std::mutex> hold(cancel->lock);
    cancel->socket = INVALID_SOCKET;
    cancel->cancelled = false;
}

void HttpCancelAbort(HttpCancel* cancel) {
    std::lock_guard<std::mutex> hold(cancel->lock);
    cancel->cancelled = true;
    // The request unregisters its socket under this lock before it closes it, so the number
    // shut down here is always still the request's own.
    if (cancel->socket != INVALID_SOCKET)
        shutdown(cancel->socket, SHUT_RDWR);
}

int HttpCancelAttach(HttpCancel* cancel, SOCKET sockfd) {
    if (cancel == nullptr)
        return 0;
    std::lock_guard<std::mutex> hold(cancel->lock);
    if (cancel->cancelled)
        return -1;
    cancel->socket = sockfd;
    return 0;
}

int HttpCancelDetach(HttpCancel* cancel) {
    if (cancel == nullptr)
        return 0;
    std::lock_guard<std::mutex> hold(cancel->lock);
    cancel->socket = INVALID_SOCKET;
    return cancel->cancelled ? 1 : 0;
}

int HttpCancelIsSet(HttpCancel* cancel) {
    if (cancel == nullptr)
        return 0;
    std::lock_guard<std::mutex> hold(cancel->lock);
    return cancel->cancelled ? 1 : 0;
}
