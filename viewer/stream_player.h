// The viewer's stream thread: connects to the stream (or plays a recording), decodes it, scales
// each picture to the viewer in the display's format and hands the newest to the user-interface
// thread through the frame slot; reconnects with a growing pause when the stream fails. The
// user-interface thread's calls never wait for the network or the decoder.
#pragma once

#include "viewer/frame_slot.h"
#include "viewer/picture_layout.h"
#include "viewer/stream_recorder.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct AVCodecContext;
struct AVCodecParameters;
struct AVStream;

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

class StreamPlayer {
public:
    // Starts the thread; wake is called on it whenever the slot asks for a wake-up.
    StreamPlayer(StreamRequest request, std::function<void()> wake);
    // Interrupts whatever the thread waits for and ends it.
    ~StreamPlayer();

    // Where the newest frame and status wait for the user-interface thread.
    FrameSlot& slot() { return slot_; }

    // Asks the thread to end without waiting for it; finished() tells when it has.
    void request_stop();
    bool finished() const { return finished_.load(); }
    StreamPlayer(const StreamPlayer&) = delete;
    StreamPlayer& operator=(const StreamPlayer&) = delete;

    // Fit or original size, from the next picture on.
    void set_scale(PictureScale scale) { scale_.store(scale); }

    // Plays the recording at its own pace in place of the live stream, back to live at its end
    // or on stop_file().
    void play_file(const std::string& path);
    void stop_file();

    // Starts recording the live stream into file; false with the reason in error when there is
    // no live stream yet or the file cannot be made.
    bool start_recording(const std::filesystem::path& file, std::string& error);
    // Ends the recording and closes its file; false when none was running. complete tells
    // whether the file was written whole.
    bool stop_recording(bool& complete);
    bool recording() const;

private:
    void run();
    // Plays one source until it fails, ends or is interrupted; the FFmpeg error that ended it.
    int play(const std::string& url, bool live, int& pictures);
    void keep_live_codec(const AVStream* stream, const AVCodecContext* decoder);
    void post_status(StreamStatus::State state, const std::string& text, bool from_file);
    // Waits up to seconds, or until stopped or asked for a file; false when stopped.
    bool pause(int seconds);
    bool stopping() const { return stop_.load(); }
    static int interrupted(void* self);

    StreamRequest request_;
    FrameSlot slot_;
    std::atomic<bool> finished_{false};
    std::function<void()> wake_;
    std::atomic<PictureScale> scale_{PictureScale::fit};
    std::atomic<bool> stop_{false};
    // Set when the source should change (a file to play, or back to live).
    std::atomic<bool> switch_{false};
    // Steady-clock microseconds after which the current blocking call gives up.
    std::atomic<int64_t> deadline_us_{0};

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string file_request_;
    bool back_to_live_ = false;
    // The live stream's codec, for a recording; null before the first live connection.
    AVCodecParameters* live_codec_ = nullptr;
    std::unique_ptr<StreamRecorder> recorder_;

    std::thread thread_;
};
