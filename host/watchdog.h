// A deadline for work that cannot watch the clock itself: once it passes, a thread of its own
// calls the given stop action, and calls it again until the watchdog is dismissed, since a stop
// that comes before the work has anything to stop may do nothing.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class Watchdog {
public:
    Watchdog(std::chrono::milliseconds timeout, std::function<void()> stop);
    // Dismisses the watchdog; the stop action is not called once this returns.
    ~Watchdog();

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Ends the watch and waits for its thread; safe to call twice.
    void dismiss();

    // True once the deadline has passed before the dismissal.
    bool expired() const { return expired_; }

private:
    void watch();

    const std::chrono::steady_clock::time_point deadline_;
    const std::function<void()> stop_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool dismissed_ = false;
    std::atomic<bool> expired_{false};
    std::thread thread_;
};
