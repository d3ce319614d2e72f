/*
 * Finds a comment segment near the start of a JPEG by stepping over the APPn segments before it,
 * then parses its text into a FrameStamp. It works on the compressed bytes alone, and anything
 * unexpected on the way ends the search with nothing.
 */
#include "viewer/jpeg_comment.h"

#include <charconv>
#include <string_view>

namespace {

constexpr uint8_t kMarker = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kComment = 0xFE;
constexpr uint8_t kFirstApp = 0xE0;
constexpr uint8_t kLastApp = 0xEF;

// The number after "name=" in text, and text moved past it.
std::optional<int64_t> field(std::string_view& text, std::string_view name) {
    // The "=" must follow the name directly, and the size test before it keeps text[name.size()]
    // in range when text is just the name.
    if (!text.starts_with(name) || text.substr(name.size()).empty() || text[name.size()] != '=')
        return std::nullopt;
    text.remove_prefix(name.size() + 1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    text.remove_prefix(size_t(end - text.data()));
    return value;
}

} // namespace

std::optional<FrameStamp> read_frame_stamp(const uint8_t* data, size_t size) {
    if (size < 4 || data[0] != kMarker || data[1] != kStartOfImage)
        return std::nullopt;
    size_t at = 2;
    while (at + 4 <= size && data[at] == kMarker) {
        const uint8_t kind = data[at + 1];
        const size_t length = size_t(data[at + 2]) << 8 | data[at + 3];
        // The length counts its own two bytes but not the marker's two, so a segment ends at at +
        // 2 + length; with at 2 and length 16 the next marker is at 20.
        if (length < 2 || at + 2 + length > size)
            return std::nullopt;
        if (kind == kComment) {
            std::string_view text(reinterpret_cast<const char*>(data + at + 4), length - 2);
            FrameStamp stamp;
            const auto frame = field(text, "frame");
            if (!frame || !text.starts_with(' '))
                return std::nullopt;
            text.remove_prefix(1);
            const auto render = field(text, "t");
            if (!render)
                return std::nullopt;
            stamp.frame = *frame;
            stamp.render_us = *render;
            return stamp;
        }
        if (kind < kFirstApp || kind > kLastApp)
            return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}
