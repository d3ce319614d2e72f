#include "viewer/frame_slot.h"

#include <utility>

bool FrameSlot::wake_locked() {
    if (wake_pending_)
        return false;
    wake_pending_ = true;
    return true;
}

bool FrameSlot::put_frame(VideoFrame& frame) {
    std::lock_guard lock(mutex_);
    std::swap(frame_, frame);
    // A frame not taken yet is dropped and its buffer drawn into next; otherwise the buffer the
    // user-interface thread gave back (if it has) is.
    if (!has_frame_)
        std::swap(frame, spare_);
    has_frame_ = true;
    return wake_locked();
}

bool FrameSlot::put_status(const StreamStatus& status) {
    std::lock_guard lock(mutex_);
    status_ = status;
    has_status_ = true;
    return wake_locked();
}

FrameSlot::Taken FrameSlot::take(VideoFrame& shown, StreamStatus& status) {
    std::lock_guard lock(mutex_);
    Taken taken;
    if (has_frame_) {
        std::swap(shown, frame_);
        // The frame shown until now is the stream thread's next buffer.
        if (spare_.pixels.empty())
            std::swap(frame_, spare_);
        frame_ = VideoFrame();
        has_frame_ = false;
        taken.frame = true;
    }
    if (has_status_) {
        status = status_;
        has_status_ = false;
        taken.status = true;
    }
    wake_pending_ = false;
    return taken;
}
