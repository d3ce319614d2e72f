// SIGINT and SIGTERM turned into a request to close the container's window, so that an
// interrupted run still tears the control down properly. The handler only writes to a pipe; a
// thread of the watcher reads it and posts WM_CLOSE to the window. A second signal takes the
// default action, so a stuck tear-down can still be interrupted.
#pragma once

#include "platform/win/window.h"

#include <atomic>
#include <csignal>
#include <thread>

class SignalWatcher {
public:
    // Installs the handlers; signals that arrive before watch() are kept for it. Throws
    // HostError when the pipe or the thread cannot be made.
    SignalWatcher();
    // Puts the previous handlers back and ends the thread.
    ~SignalWatcher();

    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

    // From now on a signal posts WM_CLOSE to window (at once for one that came earlier).
    void watch(HWND window);

    // The last signal received, or 0.
    int received() const { return received_; }

private:
    static void handle(int signal);
    void read_loop();

    int pipe_[2] = {-1, -1};
    struct sigaction previous_int_ {};
    struct sigaction previous_term_ {};
    std::atomic<HWND> window_{nullptr};
    std::atomic<int> received_{0};
    std::thread thread_;
};
