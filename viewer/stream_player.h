// The viewer's stream thread: connects to the stream (or plays a recording), decodes it, scales
// each picture to the viewer in the display's format and hands the newest to the user-interface
// thread through the frame slot; reconnects with a growing pause when the stream fails. The
// user-interface thread's calls never wait for the network or the decoder. FFmpeg lives in the
// stream module, which the thread loads the first time it is needed, so that loading the viewer
// costs no more than its own code.
#pragma once

#include "viewer/stream_shared.h"

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

class StreamPlayer {
public:
    // Starts the thread; wake is called on it whenever the slot asks for a wake-up.
    StreamPlayer(StreamRequest request, std::function<void()> wake);
    // Interrupts whatever the thread waits for and ends it.
    ~StreamPlayer();
    StreamPlayer(const StreamPlayer&) = delete;
    StreamPlayer& operator=(const StreamPlayer&) = delete;

    // Where the newest frame and status wait for the user-interface thread.
    FrameSlot& slot() { return shared_->slot; }

    // Asks the thread to end without waiting for it; finished() tells when it has.
    void request_stop();
    bool finished() const { return shared_->finished.load(); }

    // Fit or original size, from the next picture on.
    void set_scale(PictureScale scale) { shared_->scale.store(scale); }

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

private:
    std::unique_ptr<StreamShared> shared_;
    std::thread thread_;
};

// The stream module's entry points, loading it on the first call (beside the viewer's own module,
// never unloaded); null with the reason in error when it cannot be loaded.
const StreamEngine* load_stream_engine(std::string& error);
