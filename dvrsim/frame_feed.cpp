/*
 * One thread switches between idling and rendering according to the watcher count, and publishes
 * each frame in a single slot. The count, the slot, the frame number and the stop flag are shared
 * under one mutex, with one condition variable for every kind of change. Both callbacks run with
 * the mutex released.
 */
#include "dvrsim/frame_feed.h"

#include "dvrsim/dvr_time.h"

namespace {

// How often the clock is let run while no one watches.
constexpr auto kIdleTick = std::chrono::milliseconds(100);

} // namespace

// The rate divides, so it must be at least 1; 25 gives 40000 microseconds and 60 gives 16666.
FrameFeed::FrameFeed(int fps, Render render, Idle idle)
    : period_(std::chrono::microseconds(1'000'000 / fps)), render_(std::move(render)),
      idle_(std::move(idle)) {}

FrameFeed::~FrameFeed() {
    stop();
}

void FrameFeed::start() {
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
}

void FrameFeed::stop() {
    {
        // Set under the mutex, so the thread cannot miss it between testing the flag and going to
        // sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

std::uint64_t FrameFeed::frames_rendered() const {
    std::lock_guard lock(mutex_);
    return rendered_;
}

void FrameFeed::run() {
    std::unique_lock lock(mutex_);
    auto due = std::chrono::steady_clock::now();
    while (!stopping_) {
        if (watchers_ == 0) {
            lock.unlock();
            idle_();
            lock.lock();
            changed_.wait_for(lock, kIdleTick, [this] { return stopping_ || watchers_ > 0; });
            // With the old deadline kept, the second frame after an idle spell would follow the
            // first without a pause.
            due = std::chrono::steady_clock::now();
            continue;
        }
        // Only this thread changes the count, so the number still holds after the unlocked
        // rendering.
        const std::uint64_t number = rendered_ + 1;
        lock.unlock();
        const std::int64_t stamp = realtime_microseconds();
        auto frame = std::make_shared<const VideoFrame>(
            make_video_frame(number, stamp, render_(number, stamp)));
        lock.lock();
        rendered_ = number;
        latest_ = std::move(frame);
        changed_.notify_all();
        // A frame that took too long is not made up for with a burst: the next one is due a
        // period after now.
        due = std::max(due + period_, std::chrono::steady_clock::now());
        // Only the stop ends this wait early; a new watcher's notification does not shorten the
        // period.
        changed_.wait_until(lock, due, [this] { return stopping_; });
    }
    changed_.notify_all();
}

FrameFeed::Watcher::Watcher(FrameFeed& feed) : feed_(feed) {
    {
        std::lock_guard lock(feed_.mutex_);
        ++feed_.watchers_;
        // Keeps a stale frame in the slot from being handed out: after 7 frames, the first one
        // accepted is number 8.
        last_ = feed_.rendered_;
    }
    feed_.changed_.notify_all();
}

FrameFeed::Watcher::~Watcher() {
    std::lock_guard lock(feed_.mutex_);
    --feed_.watchers_;
}

std::shared_ptr<const VideoFrame> FrameFeed::Watcher::next() {
    std::unique_lock lock(feed_.mutex_);
    const bool got = feed_.changed_.wait_for(lock, kFrameWait, [this] {
        return feed_.stopping_ || (feed_.latest_ && feed_.latest_->number > last_);
    });
    if (!got || feed_.stopping_)
        return nullptr;
    // Jumps to the newest number: a watcher that had 7 and finds 10 never gets 8 or 9.
    last_ = feed_.latest_->number;
    return feed_.latest_;
}
