#include "dvrsim/jpeg_encoder.h"

#include <turbojpeg.h>

#include <algorithm>

namespace {

// A COM segment holds at most 65533 bytes of text after its two length bytes.
constexpr std::size_t kMaxComment = 65533;

} // namespace

JpegEncoder::JpegEncoder(int quality) : handle_(tjInitCompress()), quality_(quality) {}

JpegEncoder::~JpegEncoder() {
    if (handle_ != nullptr)
        tjDestroy(handle_);
}

std::string JpegEncoder::encode(const unsigned char* pixels, int width, int height, int stride,
                                std::string_view comment) {
    if (handle_ == nullptr)
        return {};
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int status = tjCompress2(handle_, pixels, width, stride, height, TJPF_BGRX, &jpeg, &size,
                                   TJSAMP_420, quality_, TJFLAG_FASTDCT);
    if (status != 0 || size < 2) {
        tjFree(jpeg);
        return {};
    }
    const std::string_view text = comment.substr(0, std::min(comment.size(), kMaxComment));
    const std::size_t length = text.size() + 2;
    std::string out;
    out.reserve(size + length + 2);
    // SOI, then COM with its big-endian length (which counts itself), then the rest.
    out.append(reinterpret_cast<const char*>(jpeg), 2);
    out += '\xff';
    out += '\xfe';
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(length & 0xff);
    out.append(text);
    out.append(reinterpret_cast<const char*>(jpeg) + 2, size - 2);
    tjFree(jpeg);
    return out;
}
