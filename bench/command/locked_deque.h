// The peer of the event queue in the hand-over benchmark: a bounded queue of button events
// written the obvious way, a std::deque under one std::mutex with one condition variable for
// each direction.
#pragma once

#include "command/button_event.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace bench {

class LockedDeque {
public:
    explicit LockedDeque(size_t capacity) : capacity_(capacity) {}

    // Waits while the queue is full.
    void put(const ButtonEvent& event) {
        std::unique_lock hold(lock_);
        not_full_.wait(hold, [this] { return events_.size() < capacity_; });
        events_.push_back(event);
        hold.unlock();
        not_empty_.notify_one();
    }

    // Waits while the queue is empty; always true, to match the event queue's shape.
    bool get(ButtonEvent& event) {
        std::unique_lock hold(lock_);
        not_empty_.wait(hold, [this] { return !events_.empty(); });
        event = events_.front();
        events_.pop_front();
        hold.unlock();
        not_full_.notify_one();
        return true;
    }

private:
    const size_t capacity_;
    std::mutex lock_;
    std::condition_variable not_full_;
    std::condition_variable not_empty_;
    std::deque<ButtonEvent> events_;
};

} // namespace bench
