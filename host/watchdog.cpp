#include "host/watchdog.h"

#include <utility>

namespace {

// How often the stop action is repeated after the deadline until the work has ended.
constexpr std::chrono::milliseconds kRepeat{20};

} // namespace

Watchdog::Watchdog(std::chrono::milliseconds timeout, std::function<void()> stop)
    : deadline_(std::chrono::steady_clock::now() + timeout), stop_(std::move(stop)),
      thread_([this] { watch(); }) {}

Watchdog::~Watchdog() {
    dismiss();
}

void Watchdog::dismiss() {
    {
        std::lock_guard lock(mutex_);
        dismissed_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void Watchdog::watch() {
    std::unique_lock lock(mutex_);
    if (wake_.wait_until(lock, deadline_, [this] { return dismissed_; }))
        return;
    expired_ = true;
    while (!dismissed_) {
        // The action runs unlocked, so that a dismissal never waits for a slow stop.
        lock.unlock();
        stop_();
        lock.lock();
        wake_.wait_for(lock, kRepeat, [this] { return dismissed_; });
    }
}
