/*
 * Plays the viewer's stream with FFmpeg on a thread of its own and hands finished pictures and
 * status news to the user-interface thread through the shared slot. StreamRun::run chooses between
 * a requested recording and the live address and spaces out the retries, while play opens one
 * source and reads, decodes, scales and delivers until an error, the end, a stop or a switch. The
 * stop and switch flags and the deadline are atomics that FFmpeg's interrupt callback polls; the
 * shared mutex covers the file request, the recorder and the kept codec parameters. The functions
 * are reached through the table that stream_engine returns.
 */
#include "viewer/stream_engine.h"

#include "viewer/stream_recorder.h"

#include "viewer/jpeg_comment.h"
#include "viewer/stream_address.h"
#include "viewer/stream_status.h"

#include "platform/win/rect.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/base64.h>
#include <libavutil/imgutils.h>
#include <libavutil/time.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>

namespace {

// How long opening a stream may take before the viewer calls it no answer.
constexpr int64_t kOpenTimeoutUs = 10'000'000;
constexpr int64_t kNoPictureUs = int64_t(kNoPictureSeconds) * 1'000'000;

// A relative clock in microseconds, used for deadlines and pacing. Its values cannot be compared
// with a frame's render_us, which is CLOCK_REALTIME.
int64_t now_us() {
    return av_gettime_relative();
}

std::string basic_credentials(const std::string& user, const std::string& password) {
    const std::string pair = user + ":" + password;
    // AV_BASE64_SIZE includes a terminating null: three bytes need 5, four characters and the
    // null. The resize below drops it.
    std::string encoded(size_t(AV_BASE64_SIZE(pair.size())), '\0');
    av_base64_encode(encoded.data(), static_cast<int>(encoded.size()),
                     reinterpret_cast<const uint8_t*>(pair.data()), static_cast<int>(pair.size()));
    encoded.resize(encoded.find('\0'));
    return encoded;
}

bool address_has_credentials(const std::string& address) {
    const size_t start = address.find("://");
    if (start == std::string::npos)
        return false;
    const size_t end = address.find_first_of("/?#", start + 3);
    // Only the part before the path, query or fragment counts, so an "@" in a path is not taken
    // for credentials. When end is npos the count is still huge, and substr stops at the end of
    // the address.
    return address.substr(start + 3, end - start - 3).find('@') != std::string::npos;
}

// The options that keep a live stream's delay low: no buffering or probing beyond what the
// first picture needs, RTSP over TCP, and time limits on every socket call.
AVDictionary* live_options(const StreamRequest& request,
                           void (*forbid)(const std::string& secret)) {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "fflags", "nobuffer", 0);
    av_dict_set(&options, "probesize", "32768", 0);
    av_dict_set(&options, "analyzeduration", "0", 0);
    av_dict_set(&options, "timeout", "5000000", 0);
    const std::string scheme = address_scheme(request.address);
    if (scheme == "rtsp") {
        av_dict_set(&options, "rtsp_transport", "tcp", 0);
        av_dict_set(&options, "rtsp_flags", "prefer_tcp", 0);
    }
    if (scheme == "http" || scheme == "https") {
        av_dict_set(&options, "user_agent", "NALVWEB viewer", 0);
        av_dict_set(&options, "reconnect", "0", 0);
        // Credentials already in the address take precedence; the header is added only when there
        // are none.
        if (!request.user.empty() && !address_has_credentials(request.address)) {
            const std::string credentials = basic_credentials(request.user, request.password);
            // The encoded pair can be turned back into the password but does not contain it as
            // plain text, so it has to be registered as a secret of its own, before FFmpeg is
            // given the header.
            forbid(credentials);
            const std::string header = "Authorization: Basic " + credentials + "\r\n";
            av_dict_set(&options, "headers", header.c_str(), 0);
        }
        if (!request.proxy_address.empty()) {
            const std::string proxy =
                "http://" + request.proxy_address + ":" +
                std::to_string(request.proxy_port > 0 ? request.proxy_port : 80) + "/";
            av_dict_set(&options, "http_proxy", proxy.c_str(), 0);
        }
    }
    return options;
}

// JPEG's full-range formats, which swscale wants named as the plain ones with the range given.
AVPixelFormat plain_format(AVPixelFormat format, bool& full_range) {
    // Sets full_range only for the JPEG formats and otherwise leaves it alone, so a range the
    // caller has already read from the frame is kept.
    switch (format) {
    case AV_PIX_FMT_YUVJ420P:
        full_range = true;
        return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P:
        full_range = true;
        return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P:
        full_range = true;
        return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P:
        full_range = true;
        return AV_PIX_FMT_YUV440P;
    default:
        return format;
    }
}

// What one source needs while it plays, released on every way out.
struct Playing {
    AVFormatContext* input = nullptr;
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    bool full_range = false;
    // Each of these calls accepts null, so play can return at any point with only some of the
    // members set.
    ~Playing() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&input);
    }
};

// Paints only what lies outside the picture, as the scaler overwrites the rest. For an 800x450
// picture at top 75 of an 800x600 frame, rows 0 to 74 and 525 to 599 are filled whole, and the
// rows between get empty fills at both sides.
void fill_bars(VideoFrame& frame, const RECT& picture, uint32_t colour) {
    for (int y = 0; y < frame.height; ++y) {
        uint32_t* row = frame.pixels.data() + size_t(y) * size_t(frame.width);
        if (y < picture.top || y >= picture.bottom) {
            std::fill(row, row + frame.width, colour);
            continue;
        }
        std::fill(row, row + std::clamp<int>(picture.left, 0, frame.width), colour);
        std::fill(row + std::clamp<int>(picture.right, 0, frame.width), row + frame.width, colour);
    }
}

// One stream thread's work, over the state it shares with the user-interface thread.
class StreamRun {
public:
    // Holds references only, so shared and the request inside it must outlive the run.
    explicit StreamRun(StreamShared& shared) : s_(shared), request_(shared.request) {}
    void run();

private:
    int play(const std::string& url, bool live, int& pictures);
    void keep_live_codec(const AVStream* stream, const AVCodecContext* decoder);
    void post_status(StreamStatus::State state, const std::string& text, bool from_file);
    bool pause(int seconds);
    bool stopping() const { return s_.stop.load(); }
    bool switching() const { return s_.switch_source.load(); }
    static int interrupted(void* self);

    StreamShared& s_;
    const StreamRequest& request_;
};

// FFmpeg calls this during blocking work and gives up when it returns non-zero. The result does
// not say which of the three reasons applied, so play looks at the flags and the deadline again
// afterwards.
int StreamRun::interrupted(void* self) {
    const StreamShared& s = static_cast<const StreamRun*>(self)->s_;
    return s.stop.load() || s.switch_source.load() || now_us() > s.deadline_us.load();
}

void StreamRun::post_status(StreamStatus::State state, const std::string& text, bool from_file) {
    // The slot tells whether a wake-up is already on its way; a second one would be superfluous,
    // because one take collects both frame and status.
    if (s_.slot.put_status(StreamStatus{state, text, from_file}))
        s_.wake();
}

bool StreamRun::pause(int seconds) {
    std::unique_lock lock(s_.mutex);
    s_.changed.wait_for(lock, std::chrono::seconds(seconds),
                        [this] { return stopping() || switching(); });
    // False only for a stop. A switch of source also ends the wait early but returns true, so that
    // run goes round its loop and takes up the new request.
    return !stopping();
}

void StreamRun::keep_live_codec(const AVStream* stream, const AVCodecContext* decoder) {
    // The stream's own parameters may lack what only the first picture tells (its size).
    std::lock_guard lock(s_.mutex);
    auto* codec = static_cast<AVCodecParameters*>(s_.live_codec);
    // Allocated on the first live picture and then reused, so a later connection overwrites the
    // parameters in place.
    if (codec == nullptr)
        s_.live_codec = codec = avcodec_parameters_alloc();
    if (codec == nullptr || avcodec_parameters_copy(codec, stream->codecpar) < 0)
        return;
    codec->width = decoder->width;
    codec->height = decoder->height;
    // A negative format means the stream did not declare one; the decoder knows it by now.
    if (codec->format < 0)
        codec->format = decoder->pix_fmt;
    codec->sample_aspect_ratio = decoder->sample_aspect_ratio;
}

void StreamRun::run() {
    int attempt = 0;
    while (!stopping()) {
        std::string file;
        {
            // The request is taken and the flag cleared under one lock. A request made later under
            // the same mutex raises the flag again and is seen by the next switching() check.
            std::lock_guard lock(s_.mutex);
            file = s_.file_request;
            s_.file_request.clear();
            s_.switch_source.store(false);
        }
        int pictures = 0;
        if (!file.empty()) {
            post_status(StreamStatus::State::connecting, "", true);
            const int error = play(file, false, pictures);
            // Reaching the end of a recording is its normal finish and is not reported as a
            // failure. As the request was cleared above, the next round returns to the live
            // stream.
            if (!stopping() && !switching() && error != AVERROR_EOF)
                post_status(StreamStatus::State::waiting,
                            "Cannot play the recording: " + failure_reason(file, error), false);
            continue;
        }
        post_status(StreamStatus::State::connecting, connecting_text(request_.host_name), false);
        const int error = play(request_.address, true, pictures);
        if (stopping())
            break;
        // A switch is not a failure, so it neither waits nor counts as an attempt.
        if (switching())
            continue;
        // A connection that showed at least one picture starts the delays afresh: after failures
        // with attempts 0, 1 and 2, the next delay is that of attempt 0 again.
        if (pictures > 0)
            attempt = 0;
        const int delay = retry_delay_seconds(attempt++);
        post_status(StreamStatus::State::waiting,
                    failure_text(request_.host_name, request_.address, error, delay), false);
        if (!pause(delay))
            break;
    }
}

// Returns only with an error code, AVERROR_EOF at the end of a recording among them. The number of
// pictures comes back through the reference, so run can tell a lost stream from one that never
// showed anything.
int StreamRun::play(const std::string& url, bool live, int& pictures) {
    Playing p;
    if (p.packet == nullptr || p.frame == nullptr)
        return AVERROR(ENOMEM);
    p.input = avformat_alloc_context();
    if (p.input == nullptr)
        return AVERROR(ENOMEM);
    p.input->interrupt_callback = AVIOInterruptCB{&StreamRun::interrupted, this};
    // Must be set before opening, since the interrupt callback compares with it from the first
    // blocking call; a deadline left from an earlier source would end this one at once.
    s_.deadline_us.store(now_us() + kOpenTimeoutUs);
    AVDictionary* options = live ? live_options(request_, s_.forbid) : nullptr;
    // On failure this frees the context and sets p.input to null, so the destructor does not
    // release it twice.
    int status = avformat_open_input(&p.input, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    // An open ended by the callback does not report a timeout by itself, so the passed deadline is
    // turned into one here.
    if (status < 0)
        return now_us() > s_.deadline_us.load() ? AVERROR(ETIMEDOUT) : status;
    const int index = av_find_best_stream(p.input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // Reading ahead for stream information costs time, so it is done only when opening has not
    // already revealed a video stream.
    if (index < 0 && (status = avformat_find_stream_info(p.input, nullptr)) < 0)
        return status;
    const int video =
        index >= 0 ? index : av_find_best_stream(p.input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0)
        return video;
    AVStream* stream = p.input->streams[video];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr)
        return AVERROR_DECODER_NOT_FOUND;
    p.decoder = avcodec_alloc_context3(codec);
    if (p.decoder == nullptr ||
        (status = avcodec_parameters_to_context(p.decoder, stream->codecpar)) < 0)
        return p.decoder == nullptr ? AVERROR(ENOMEM) : status;
    p.decoder->flags |= AV_CODEC_FLAG_LOW_DELAY;
    // Frame threads would hold pictures back; slices are decoded side by side without delay.
    p.decoder->thread_type = FF_THREAD_SLICE;
    if ((status = avcodec_open2(p.decoder, codec, nullptr)) < 0)
        return status;
    const bool mjpeg = stream->codecpar->codec_id == AV_CODEC_ID_MJPEG;
    const AVRational time_base = stream->time_base;
    int64_t first_pts = AV_NOPTS_VALUE;
    int64_t first_shown_us = 0;
    VideoFrame work;
    // From here the deadline limits the wait for a picture. It is renewed after each delivered
    // picture, not each packet, so data that never decodes does not extend it.
    s_.deadline_us.store(now_us() + kNoPictureUs);
    while (true) {
        status = av_read_frame(p.input, p.packet);
        if (status < 0) {
            // The flags come first, because a stop or switch also makes the read fail and must not
            // be reported as a missing picture.
            if (stopping() || switching())
                return AVERROR_EXIT;
            return now_us() > s_.deadline_us.load() ? kNoPictureError : status;
        }
        if (p.packet->stream_index != video) {
            av_packet_unref(p.packet);
            continue;
        }
        const int64_t arrived_us = now_us();
        // The value -1 marks a picture without a stamp and goes into number and render_us as it
        // is.
        FrameStamp stamp{-1, -1};
        if (mjpeg) {
            if (auto read = read_frame_stamp(p.packet->data, size_t(p.packet->size)))
                stamp = *read;
        }
        if (live) {
            // The lock is held during the write, so no other holder of the mutex can replace or
            // finish the recorder meanwhile. The write also has to come before the packet is
            // unreferenced below.
            std::lock_guard lock(s_.mutex);
            auto* recorder = static_cast<StreamRecorder*>(s_.recorder);
            if (recorder != nullptr && !recorder->write(p.packet, arrived_us))
                post_status(StreamStatus::State::playing, "The recording cannot be written", false);
        }
        status = avcodec_send_packet(p.decoder, p.packet);
        av_packet_unref(p.packet);
        if (status < 0 && status != AVERROR(EAGAIN))
            continue; // A damaged frame: the next one may decode.
        while (avcodec_receive_frame(p.decoder, p.frame) == 0) {
            AVFrame* f = p.frame;
            if (!live && f->best_effort_timestamp != AV_NOPTS_VALUE) {
                // A recording plays at its own pace.
                if (first_pts == AV_NOPTS_VALUE) {
                    first_pts = f->best_effort_timestamp;
                    first_shown_us = now_us();
                }
                // Timestamps count in time_base units from the first picture: with a base of
                // 1/1000, a picture 40 units later is due 40000 microseconds after the first was
                // shown.
                const int64_t due =
                    first_shown_us +
                    av_rescale_q(f->best_effort_timestamp - first_pts, time_base, {1, 1000000});
                while (now_us() < due && !stopping() && !switching())
                    av_usleep(static_cast<unsigned>(std::min<int64_t>(due - now_us(), 20000)));
            }
            const double aspect =
                f->sample_aspect_ratio.num > 0 ? av_q2d(f->sample_aspect_ratio) : 1.0;
            const PictureScale scale = s_.scale.load();
            RECT picture =
                picture_rect(request_.width, request_.height, f->width, f->height, aspect, scale);
            // At its own size a picture larger than the viewer shows its middle.
            if (scale == PictureScale::original) {
                // A 1000x700 source in an 800x600 viewer has left -100 and top -50, so 100 columns
                // go on each side and 50 rows at top and bottom. With an odd excess, the right or
                // bottom edge loses the extra one.
                const int crop_x = std::max(0, -int(picture.left));
                const int crop_y = std::max(0, -int(picture.top));
                f->crop_left = size_t(crop_x);
                f->crop_right = size_t(std::max(0, f->width - request_.width - crop_x));
                f->crop_top = size_t(crop_y);
                f->crop_bottom = size_t(std::max(0, f->height - request_.height - crop_y));
                // Without the unaligned flag FFmpeg may round the left crop to keep the data
                // aligned, and the picture would not have the expected size.
                if (av_frame_apply_cropping(f, AV_FRAME_CROP_UNALIGNED) < 0) {
                    av_frame_unref(f);
                    continue;
                }
                // The frame now has its cropped size, so the new rectangle lies inside the viewer.
                // The scaler writes without clipping and relies on that.
                picture = picture_rect(request_.width, request_.height, f->width, f->height, aspect,
                                       scale);
            }
            const size_t size = size_t(request_.width) * size_t(request_.height);
            // put_frame exchanges work for another buffer, which may still be empty, so the size
            // is checked for every picture.
            if (work.pixels.size() != size) {
                work.pixels.assign(size, request_.background);
                work.picture = RECT{0, 0, 0, 0};
            }
            work.width = request_.width;
            work.height = request_.height;
            // work.picture travels with its buffer and tells where that buffer's bars lie. They
            // are painted again only when the picture's place differs, not for every frame.
            if (!EqualRect(&work.picture, &picture)) {
                fill_bars(work, picture, request_.background);
                work.picture = picture;
            }
            bool full_range = f->color_range == AVCOL_RANGE_JPEG;
            const AVPixelFormat source = plain_format(AVPixelFormat(f->format), full_range);
            const int out_width = int(picture.right - picture.left);
            const int out_height = int(picture.bottom - picture.top);
            SwsContext* const previous = p.scaler;
            // Returns the same context while sizes and formats stay the same; otherwise it frees
            // the old one and builds another.
            p.scaler =
                sws_getCachedContext(p.scaler, f->width, f->height, source, out_width, out_height,
                                     AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (p.scaler == nullptr) {
                av_frame_unref(f);
                return AVERROR(EINVAL);
            }
            // A new scaler starts with default colour details, and a kept one still has the range
            // of the picture before, so either change requires setting them again.
            if (p.scaler != previous || full_range != p.full_range) {
                const int* coefficients = sws_getCoefficients(SWS_CS_DEFAULT);
                // The range after the first coefficients is the source's, the one after the second
                // is the output's, which is full. Brightness 0 and 1 << 16 for contrast and
                // saturation, 1.0 in 16.16 fixed point, leave the colours unchanged.
                sws_setColorspaceDetails(p.scaler, coefficients, full_range ? 1 : 0, coefficients,
                                         1, 0, 1 << 16, 1 << 16);
                p.full_range = full_range;
            }
            // Points at the picture's top left pixel inside the whole frame: with width 800, top
            // 75 and left 0 that is pixel 60000. The stride is the full frame's, 3200 bytes, so
            // each row skips the bars.
            uint8_t* target[4] = {
                reinterpret_cast<uint8_t*>(work.pixels.data() +
                                           size_t(picture.top) * size_t(work.width) +
                                           size_t(picture.left)),
                nullptr, nullptr, nullptr};
            const int strides[4] = {work.width * 4, 0, 0, 0};
            sws_scale(p.scaler, f->data, f->linesize, 0, f->height, target, strides);
            av_frame_unref(f);
            work.number = stamp.frame;
            work.render_us = stamp.render_us;
            // The parameters are kept before the status goes out, so they are in place when the
            // user interface learns that the stream plays.
            if (pictures++ == 0) {
                if (live)
                    keep_live_codec(stream, p.decoder);
                post_status(StreamStatus::State::playing, "", !live);
            }
            if (s_.slot.put_frame(work))
                s_.wake();
            s_.deadline_us.store(now_us() + kNoPictureUs);
        }
    }
}

void run_stream(StreamShared& shared) {
    // The log callback applies to FFmpeg as a whole. It and the forbidden password are set before
    // the run, so that they already hold for the first line FFmpeg logs.
    av_log_set_callback(shared.log_line);
    shared.forbid(shared.request.password);
    StreamRun(shared).run();
}

// Ownership passes to the caller as a bare pointer, null if opening gave none; finish_recorder
// takes it back.
void* open_recorder(const std::filesystem::path& file, const void* codec, std::string& error) {
    return StreamRecorder::open(file, static_cast<const AVCodecParameters*>(codec), error)
        .release();
}

bool finish_recorder(void* recorder) {
    // Takes ownership, so the recorder is deleted even when finishing fails and the pointer must
    // not be used again. Null gives false.
    std::unique_ptr<StreamRecorder> owned(static_cast<StreamRecorder*>(recorder));
    return owned != nullptr && owned->finish();
}

void free_codec(void* codec) {
    auto* parameters = static_cast<AVCodecParameters*>(codec);
    // This clears only the local copy, so the caller's own pointer is left dangling and has to be
    // reset there.
    avcodec_parameters_free(&parameters);
}

} // namespace

const StreamEngine* stream_engine() {
    // A static constant, so the returned pointer stays valid and is not to be freed.
    static constexpr StreamEngine kEngine{run_stream, open_recorder, finish_recorder, free_codec};
    return &kEngine;
}
