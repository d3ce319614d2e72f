// The one place where the stream thread hands pictures and news to the user-interface thread:
// a single slot holding the newest frame (an older one not yet taken is dropped) and the newest
// status, with at most one wake-up outstanding.
#pragma once

#include "viewer/stream_status.h"
#include "viewer/video_frame.h"

#include <mutex>

class FrameSlot {
public:
    // Puts frame into the slot and gives back in frame a buffer to draw the next one into (the
    // dropped frame or one the user-interface thread is done with). True when the caller must
    // send a wake-up: none is outstanding.
    bool put_frame(VideoFrame& frame);
    // Replaces the status; true when the caller must send a wake-up.
    bool put_status(const StreamStatus& status);

    // What the slot holds, taken by the user-interface thread on its wake-up.
    struct Taken {
        bool frame = false;
        bool status = false;
    };
    // Swaps a new frame into shown (the old one stays as the next spare buffer) and copies a
    // new status into status; ends the outstanding wake-up.
    Taken take(VideoFrame& shown, StreamStatus& status);

private:
    bool wake_locked();

    std::mutex mutex_;
    VideoFrame frame_;
    VideoFrame spare_;
    bool has_frame_ = false;
    StreamStatus status_;
    bool has_status_ = false;
    bool wake_pending_ = false;
};
