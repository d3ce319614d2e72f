// A recording of the live stream: its compressed packets remuxed into a Matroska file as they
// come, without decoding or encoding them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct AVCodecParameters;
struct AVFormatContext;
struct AVPacket;

class StreamRecorder {
public:
    // A recording of a stream with the codec parameters into file, its header written; null
    // with the reason in error when the file cannot be made.
    static std::unique_ptr<StreamRecorder> open(const std::filesystem::path& file,
                                                const AVCodecParameters* codec, std::string& error);
    ~StreamRecorder();
    StreamRecorder(const StreamRecorder&) = delete;
    StreamRecorder& operator=(const StreamRecorder&) = delete;

    // Writes a copy of packet, timed by when it arrived (microseconds of a steady clock), since
    // the live streams the viewer reads often carry no times of their own. False once the file
    // can take no more.
    bool write(const AVPacket* packet, int64_t arrived_us);

    // Writes the file's index and closes it; true when the file is complete.
    bool finish();

    const std::filesystem::path& file() const { return file_; }

private:
    explicit StreamRecorder(std::filesystem::path file) : file_(std::move(file)) {}

    std::filesystem::path file_;
    AVFormatContext* output_ = nullptr;
    int64_t first_us_ = -1;
    int64_t last_pts_ = -1;
    bool started_ = false;
    bool failed_ = false;
    bool finished_ = false;
};
