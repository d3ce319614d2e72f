// The simulator's video as frames handed to every watcher: one thread renders each frame once,
// only while someone watches, and leaves it in one slot; each watcher takes the newest frame it
// has not had, so a slow one skips frames and holds no one else back.
#pragma once

#include "dvrsim/video_frame.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class FrameFeed {
public:
    // The JPEG of the screen now, for the frame's number and time stamp.
    using Render = std::function<std::string(std::uint64_t number, std::int64_t timestamp_us)>;
    // What the clock does while no one watches (the DVR's sequence goes on).
    using Idle = std::function<void()>;

    // How long a watcher waits for a frame before it takes the feed for broken.
    static constexpr std::chrono::seconds kFrameWait{5};

    FrameFeed(int fps, Render render, Idle idle);
    ~FrameFeed();

    FrameFeed(const FrameFeed&) = delete;
    FrameFeed& operator=(const FrameFeed&) = delete;

    void start();
    // Ends the thread; every watcher's wait returns nothing from then on. Safe to call twice.
    void stop();

    // The frames rendered so far.
    std::uint64_t frames_rendered() const;

    // One viewer of the feed: rendering runs while at least one exists.
    class Watcher {
    public:
        explicit Watcher(FrameFeed& feed);
        ~Watcher();
        Watcher(const Watcher&) = delete;
        Watcher& operator=(const Watcher&) = delete;

        // The newest frame rendered after the last one this watcher had (and after it began
        // to watch); nothing once the feed stops or none comes within kFrameWait.
        std::shared_ptr<const VideoFrame> next();

    private:
        FrameFeed& feed_;
        std::uint64_t last_;
    };

private:
    void run();

    const std::chrono::microseconds period_;
    Render render_;
    Idle idle_;
    mutable std::mutex mutex_;
    // Woken for a new frame, a new watcher and the stop.
    std::condition_variable changed_;
    std::shared_ptr<const VideoFrame> latest_;
    std::uint64_t rendered_ = 0;
    int watchers_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};
