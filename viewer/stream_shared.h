// What the viewer's user-interface thread and its stream thread share: the request, the frame
// slot, the commands (stop, a file to play, the scale) and the recording. The stream thread's
// body lives in the stream module with FFmpeg; this side needs none of it.
#pragma once

#include "viewer/frame_slot.h"
#include "viewer/picture_layout.h"

#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

struct StreamRequest {
    // The stream's address; it holds credentials only when the template put them there.
    std::string address;
    // The host as the status texts name it.
    std::string host_name;
    // Sent as Basic credentials to an http:// address that holds none of its own.
    std::string user;
    std::string password;
    // An HTTP proxy for http:// addresses; none when the address is empty.
    std::string proxy_address;
    int32_t proxy_port = 0;
    // The viewer's size and the colour of the bars around a picture that does not fill it.
    int width = 0;
    int height = 0;
    uint32_t background = 0;
};

struct StreamShared {
    StreamRequest request;
    FrameSlot slot;
    // Called on the stream thread whenever the slot asks for a wake-up.
    std::function<void()> wake;
    // FFmpeg's log callback, and what must never appear in what it prints: the viewer's own.
    void (*log_line)(void* object, int level, const char* format, va_list args) = nullptr;
    void (*forbid)(const std::string& secret) = nullptr;
    std::atomic<PictureScale> scale{PictureScale::fit};
    std::atomic<bool> stop{false};
    // Set when the source should change (a file to play, or back to live).
    std::atomic<bool> switch_source{false};
    std::atomic<bool> finished{false};
    // Steady-clock microseconds after which the stream thread's blocking call gives up.
    std::atomic<int64_t> deadline_us{0};

    std::mutex mutex;
    std::condition_variable changed;
    std::string file_request;
    // The stream module's objects, owned by it: the live stream's codec parameters (null before
    // the first live picture) and the running recording (null when none runs).
    void* live_codec = nullptr;
    void* recorder = nullptr;
};

// The stream module's entry points, found by name once it is loaded.
struct StreamEngine {
    // The stream thread's whole life: connects, plays, reconnects until shared.stop.
    void (*run)(StreamShared& shared);
    // A new recording of codec into file, its header written; null with the reason in error.
    void* (*open_recorder)(const std::filesystem::path& file, const void* codec,
                           std::string& error);
    // Closes the recording's file and frees it; true when the file is complete.
    bool (*finish_recorder)(void* recorder);
    void (*free_codec)(void* codec);
};

inline constexpr char kStreamEngineEntry[] = "k7tz_stream_engine";
