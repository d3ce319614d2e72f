#include "viewer/stream_player.h"

#include "viewer/ffmpeg_log.h"
#include "viewer/stream_status.h"

#include <dlfcn.h>
#include <pthread.h>

#include <chrono>
#include <mutex>

namespace {

constexpr char kStreamModule[] = "K7TZSTREAM.so";
constexpr auto kFirstLoadDelay = std::chrono::milliseconds(200);

std::mutex g_engine_mutex;
const StreamEngine* g_engine = nullptr;

// The engine once it is loaded, without loading it: the user-interface thread's calls must not
// wait for a module to load.
const StreamEngine* loaded_engine() {
    std::lock_guard lock(g_engine_mutex);
    return g_engine;
}

} // namespace

const StreamEngine* load_stream_engine(std::string& error) {
    std::lock_guard lock(g_engine_mutex);
    if (g_engine != nullptr)
        return g_engine;
    // The stream module sits beside this one.
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&load_stream_engine), &self) == 0 ||
        self.dli_fname == nullptr) {
        error = "cannot find the viewer's own module";
        return nullptr;
    }
    const std::filesystem::path module =
        std::filesystem::path(self.dli_fname).parent_path() / kStreamModule;
    // Never unloaded: FFmpeg and the libraries it pulls in stay for the life of the process, as
    // their own start-up expects.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = std::string("cannot load ") + kStreamModule + ": " +
                (reason != nullptr ? reason : "unknown reason");
        return nullptr;
    }
    using Entry = const StreamEngine* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, kStreamEngineEntry));
    if (entry == nullptr) {
        error = std::string(kStreamModule) + " is not the viewer's stream module";
        return nullptr;
    }
    g_engine = entry();
    return g_engine;
}

StreamPlayer::StreamPlayer(StreamRequest request, std::function<void()> wake)
    : shared_(std::make_unique<StreamShared>()) {
    shared_->request = std::move(request);
    shared_->wake = std::move(wake);
    shared_->log_line = ffmpeg_log_line;
    shared_->forbid = ffmpeg_log_forbid;
    thread_ = std::thread([shared = shared_.get()] {
        // Named, so that a profile or a measurement can tell the viewer's thread apart.
        pthread_setname_np(pthread_self(), "viewer-stream");
        // FFmpeg's libraries take tens of milliseconds to load. The first time, the panel is given
        // a moment to come up first, and one closed at once never waits for them.
        if (loaded_engine() == nullptr) {
            std::unique_lock lock(shared->mutex);
            shared->changed.wait_for(lock, kFirstLoadDelay,
                                     [shared] { return shared->stop.load(); });
        }
        std::string error;
        if (shared->stop.load()) {
            // Stopped before it began.
        } else if (const StreamEngine* engine = load_stream_engine(error)) {
            engine->run(*shared);
        } else if (shared->slot.put_status(
                       StreamStatus{StreamStatus::State::waiting, "No video: " + error, false})) {
            shared->wake();
        }
        shared->finished.store(true);
    });
}

void StreamPlayer::request_stop() {
    shared_->stop.store(true);
    std::lock_guard lock(shared_->mutex);
    shared_->changed.notify_all();
}

StreamPlayer::~StreamPlayer() {
    request_stop();
    if (thread_.joinable())
        thread_.join();
    bool complete = false;
    stop_recording(complete);
    if (shared_->live_codec != nullptr)
        loaded_engine()->free_codec(shared_->live_codec);
}

void StreamPlayer::play_file(const std::string& path) {
    std::lock_guard lock(shared_->mutex);
    shared_->file_request = path;
    shared_->switch_source.store(true);
    shared_->changed.notify_all();
}

void StreamPlayer::stop_file() {
    std::lock_guard lock(shared_->mutex);
    shared_->file_request.clear();
    shared_->switch_source.store(true);
    shared_->changed.notify_all();
}

bool StreamPlayer::start_recording(const std::filesystem::path& file, std::string& error) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->recorder != nullptr) {
        error = "already recording";
        return false;
    }
    // A live codec means the stream module is loaded and has played.
    const StreamEngine* engine = loaded_engine();
    if (shared_->live_codec == nullptr || engine == nullptr) {
        error = "no live video to record";
        return false;
    }
    shared_->recorder = engine->open_recorder(file, shared_->live_codec, error);
    return shared_->recorder != nullptr;
}

bool StreamPlayer::stop_recording(bool& complete) {
    void* recorder = nullptr;
    {
        std::lock_guard lock(shared_->mutex);
        std::swap(recorder, shared_->recorder);
    }
    if (recorder == nullptr)
        return false;
    complete = loaded_engine()->finish_recorder(recorder);
    return true;
}
