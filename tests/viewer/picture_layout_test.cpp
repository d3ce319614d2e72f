#include "viewer/jpeg_comment.h"
#include "viewer/picture_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(PictureLayout, FitsWholeKeepingTheShapeOrShowsTheOwnSizeCentred) {
    const struct {
        int source_width, source_height;
        double aspect;
        PictureScale scale;
        RECT rect;
    } cases[] = {
        {704, 480, 1, PictureScale::fit, {0, 0, 706, 481}},
        {1920, 1080, 1, PictureScale::fit, {0, 42, 706, 439}},
        {480, 640, 1, PictureScale::fit, {172, 0, 534, 482}},
        {352, 240, 1, PictureScale::fit, {0, 0, 706, 481}},
        // Non-square pixels: 720 x 576 at 16:15 shows as 4:3.
        {720, 576, 16.0 / 15, PictureScale::fit, {31, 0, 674, 482}},
        {704, 480, 1, PictureScale::original, {1, 1, 705, 481}},
        {1920, 1080, 1, PictureScale::original, {-607, -299, 1313, 781}},
        {0, 480, 1, PictureScale::fit, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const RECT r = picture_rect(706, 482, c.source_width, c.source_height, c.aspect, c.scale);
        EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<LONG>{c.rect.left, c.rect.top, c.rect.right, c.rect.bottom}))
            << c.source_width << "x" << c.source_height;
    }
}

std::vector<uint8_t> jpeg_start(const std::vector<std::vector<uint8_t>>& segments) {
    std::vector<uint8_t> data{0xFF, 0xD8};
    for (const auto& segment : segments)
        data.insert(data.end(), segment.begin(), segment.end());
    data.insert(data.end(), {0xFF, 0xDB, 0x00, 0x02});
    return data;
}

std::vector<uint8_t> segment(uint8_t kind, const std::string& body) {
    const size_t length = body.size() + 2;
    std::vector<uint8_t> out(4 + body.size());
    out[0] = 0xFF;
    out[1] = kind;
    out[2] = uint8_t(length >> 8);
    out[3] = uint8_t(length);
    std::memcpy(out.data() + 4, body.data(), body.size());
    return out;
}

TEST(FrameStampTest, ReadsTheCommentBeforeTheImageData) {
    const auto app = segment(0xE0, "JFIF");
    const auto stamp = segment(0xFE, "frame=42 t=1766600000123456");
    const auto whole = jpeg_start({stamp});
    const struct {
        std::vector<uint8_t> data;
        bool found;
    } cases[] = {
        {jpeg_start({stamp}), true},
        {jpeg_start({app, stamp}), true},
        {jpeg_start({app}), false},
        {jpeg_start({segment(0xFE, "hello")}), false},
        {jpeg_start({segment(0xFE, "frame=42")}), false},
        {std::vector<uint8_t>(stamp.begin(), stamp.end()), false},
        // Cut inside the comment.
        {std::vector<uint8_t>(whole.begin(), whole.begin() + 12), false},
    };
    for (const auto& c : cases) {
        const auto read = read_frame_stamp(c.data.data(), c.data.size());
        ASSERT_EQ(read.has_value(), c.found);
        if (read) {
            EXPECT_EQ(read->frame, 42);
            EXPECT_EQ(read->render_us, 1766600000123456);
        }
    }
}

} // namespace
