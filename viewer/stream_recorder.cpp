/*
 * Remuxes live packets into a Matroska file and tracks how far the file has got. open() sets up
 * the muxer and writes the header, write() stamps packets with their arrival time, and finish()
 * adds the trailer and closes the output. The flags started_, failed_ and finished_ decide which
 * steps may still run; a failure is never reset, so no packet is taken after one.
 */
#include "viewer/stream_recorder.h"

#include "viewer/stream_status.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

constexpr AVRational kMillisecond{1, 1000};

} // namespace

std::unique_ptr<StreamRecorder> StreamRecorder::open(const std::filesystem::path& file,
                                                     const AVCodecParameters* codec,
                                                     std::string& error) {
    // Owned from the start, so each early return below frees the context and closes the output
    // through the destructor. started_ is still false then, which keeps finish() from writing a
    // trailer to a file without a header.
    std::unique_ptr<StreamRecorder> recorder(new StreamRecorder(file));
    int status =
        avformat_alloc_output_context2(&recorder->output_, nullptr, "matroska", file.c_str());
    if (status < 0 || recorder->output_ == nullptr) {
        error = "cannot record: " + failure_reason("", status);
        return nullptr;
    }
    AVStream* stream = avformat_new_stream(recorder->output_, nullptr);
    if (stream == nullptr || avcodec_parameters_copy(stream->codecpar, codec) < 0) {
        error = "cannot record: out of memory";
        return nullptr;
    }
    // The source container's tag may not be valid in Matroska; zero lets the muxer choose.
    stream->codecpar->codec_tag = 0;
    // Only a hint: writing the header may change the time base, which is why write() rescales to
    // the stream's own.
    stream->time_base = kMillisecond;
    status = avio_open(&recorder->output_->pb, file.c_str(), AVIO_FLAG_WRITE);
    if (status < 0) {
        error = "cannot write " + file.filename().string() + ": " + failure_reason("", status);
        return nullptr;
    }
    status = avformat_write_header(recorder->output_, nullptr);
    if (status < 0) {
        error = "cannot record: " + failure_reason("", status);
        return nullptr;
    }
    recorder->started_ = true;
    return recorder;
}

StreamRecorder::~StreamRecorder() {
    finish();
    if (output_ != nullptr) {
        if (output_->pb != nullptr)
            avio_closep(&output_->pb);
        avformat_free_context(output_);
    }
}

bool StreamRecorder::write(const AVPacket* packet, int64_t arrived_us) {
    if (failed_ || finished_)
        return false;
    if (first_us_ < 0)
        first_us_ = arrived_us;
    AVPacket* copy = av_packet_clone(packet);
    if (copy == nullptr)
        return !(failed_ = true);
    // Times must grow for the muxer; two packets in the same millisecond are a millisecond
    // apart.
    int64_t pts = (arrived_us - first_us_) / 1000;
    // Arrivals at 1000000, 1000400 and 1033000 us give 0, 1 and 33 ms: the second also computes to
    // 0 and is moved up.
    if (pts <= last_pts_)
        pts = last_pts_ + 1;
    last_pts_ = pts;
    copy->stream_index = 0;
    copy->pts = pts;
    copy->dts = pts;
    copy->duration = 0;
    copy->pos = -1;
    av_packet_rescale_ts(copy, kMillisecond, output_->streams[0]->time_base);
    const int status = av_interleaved_write_frame(output_, copy);
    // The muxer has taken the packet's data, even on failure; this frees the emptied shell.
    av_packet_free(&copy);
    if (status < 0)
        failed_ = true;
    return !failed_;
}

bool StreamRecorder::finish() {
    // A repeated call, such as the destructor's, returns the first outcome without writing a
    // second trailer.
    if (!started_ || finished_)
        return started_ && !failed_;
    finished_ = true;
    const int status = av_write_trailer(output_);
    if (status < 0)
        failed_ = true;
    if (avio_closep(&output_->pb) < 0)
        failed_ = true;
    return !failed_;
}
