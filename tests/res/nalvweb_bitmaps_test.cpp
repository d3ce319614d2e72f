// The control module's pictures as the panel and its widgets use them: the four state strips,
// the two backgrounds, the toolbox bitmap and the icon. The BMP files are read here directly,
// so these tests do not depend on the graphics layer's decoder.
#include "platform/gdi/resource.h"
#include "res/nalvweb_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Channels are ints rather than bytes so that sums and differences such as b - r can go negative
// without wrapping; the defaulted == compares all three at once.
struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Assembles a little-endian value byte by byte, so p needs no alignment. The top byte is widened
// to unsigned first, which keeps a value of 0x80 or more out of an int's sign bit. Bytes 28 00 00
// 00 (hex) give 40.
uint32_t Read32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// A BMP resource as its headers describe it; pixel() reads 24-bit files.
struct BmpView {
    const uint8_t* file = nullptr;
    DWORD size = 0;
    int width = 0;
    int height = 0; // positive: bottom-up
    int bits = 0;
    uint32_t offset = 0;
    uint32_t colours_used = 0;

    // A missing, short or unmarked resource gives an empty view, whose null file is the sign to
    // test before calling pixel(). Width, height and bit count come from the info header, which
    // starts at byte 14, hence offsets 18, 22 and 28.
    static BmpView Of(WORD id) {
        BmpView v;
        v.file = static_cast<const uint8_t*>(
            FindResourceData(NalvwebResourceInstance(), RT_BITMAP, id, &v.size));
        // 54 bytes are the 14-byte file header plus the 40-byte info header, so the field reads
        // below, the last ending at byte 49, stay inside the resource.
        if (v.file == nullptr || v.size < 54 || v.file[0] != 'B' || v.file[1] != 'M')
            return BmpView{};
        v.offset = Read32(v.file + 10);
        v.width = static_cast<int>(Read32(v.file + 18));
        v.height = static_cast<int>(Read32(v.file + 22));
        v.bits = Read16(v.file + 28);
        v.colours_used = Read32(v.file + 46);
        return v;
    }

    // The caller must keep x and y inside the picture, as nothing is checked here. Rows are stored
    // bottom row first, so y = 0 is the last one in the file.
    Rgb pixel(int x, int y) const {
        // Each row is padded to a multiple of 4 bytes: 929 pixels take 2787 bytes and so a stride
        // of 2788.
        const int stride = (width * 3 + 3) / 4 * 4;
        const uint8_t* p = file + offset + (height - 1 - y) * stride + x * 3;
        // The file stores blue, green, red.
        return {p[2], p[1], p[0]};
    }
};

TEST(NalvwebBitmaps, StripsAndBackgroundsHaveTheirSizesAt24Bits) {
    struct Expected {
        WORD id;
        int width, height;
    };
    const Expected pictures[] = {{202, 692, 104}, {203, 692, 104}, {204, 692, 104},
                                 {205, 692, 104}, {206, 188, 112}, {207, 929, 576}};
    for (const Expected& e : pictures) {
        SCOPED_TRACE(e.id);
        const BmpView bmp = BmpView::Of(e.id);
        ASSERT_NE(bmp.file, nullptr);
        EXPECT_EQ(bmp.width, e.width);
        EXPECT_EQ(bmp.height, e.height);
        EXPECT_EQ(bmp.bits, 24);
        const uint32_t stride = (e.width * 3 + 3) / 4 * 4;
        // The pixel rows must fit in the resource, or pixel() would read past its end. Extra bytes
        // after the last row are accepted.
        EXPECT_GE(bmp.size, bmp.offset + stride * e.height);
    }
}

// The clock covers x 748 to 907 and y 28 to 82, that is 160 by 55 pixels. The assertion inside the
// loop stops at the first wrong pixel instead of reporting up to 8800 of them.
TEST(NalvwebBitmaps, PanelBackgroundIsTheClockBlueOverTheWholeClock) {
    const BmpView panel = BmpView::Of(207);
    ASSERT_NE(panel.file, nullptr);
    for (int y = 28; y < 83; ++y) {
        for (int x = 748; x < 908; ++x)
            ASSERT_EQ(panel.pixel(x, y), (Rgb{52, 71, 148})) << x << ", " << y;
    }
    // The clock's window is set off from the panel round it.
    EXPECT_NE(panel.pixel(747, 27), (Rgb{52, 71, 148}));
    // The loops above exclude 908 and 83, so this is the first pixel diagonally beyond the lower
    // right corner, as (747, 27) is beyond the upper left.
    EXPECT_NE(panel.pixel(908, 83), (Rgb{52, 71, 148}));
}

TEST(NalvwebBitmaps, ToolboxBitmapIs16By15In16Colours) {
    const BmpView toolbox = BmpView::Of(1);
    ASSERT_NE(toolbox.file, nullptr);
    EXPECT_EQ(toolbox.width, 16);
    EXPECT_EQ(toolbox.height, 15);
    EXPECT_EQ(toolbox.bits, 4);
    // The header has to state the 16 colours outright; a BMP may also store 0 here to mean the
    // full palette, and that would fail.
    EXPECT_EQ(toolbox.colours_used, 16u);
}

TEST(NalvwebBitmaps, IconHoldsA32And16PixelImageOf16Colours) {
    DWORD size = 0;
    const auto* ico =
        static_cast<const uint8_t*>(FindResourceData(NalvwebResourceInstance(), RT_ICON, 1, &size));
    ASSERT_NE(ico, nullptr);
    // A 6-byte directory header and two 16-byte entries: the 38 bytes that are read before any
    // image offset is followed.
    ASSERT_GE(size, 6u + 2 * 16);
    EXPECT_EQ(Read16(ico), 0);
    EXPECT_EQ(Read16(ico + 2), 1);
    // Fatal because the loop below reads exactly two entries, and in this order: 32 pixels first,
    // then 16.
    ASSERT_EQ(Read16(ico + 4), 2);
    const int sizes[] = {32, 16};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sizes[i]);
        const uint8_t* entry = ico + 6 + 16 * i;
        EXPECT_EQ(entry[0], sizes[i]);
        EXPECT_EQ(entry[1], sizes[i]);
        EXPECT_EQ(entry[2], 16);
        EXPECT_EQ(Read16(entry + 6), 4);
        const uint32_t bytes = Read32(entry + 8);
        const uint32_t offset = Read32(entry + 12);
        ASSERT_LE(offset + bytes, size);
        const uint8_t* image = ico + offset;
        // An icon image begins straight at its 40-byte info header, without the 14-byte file
        // header of a BMP. Its width, height and bit count are therefore at 4, 8 and 14, not at
        // 18, 22 and 28 as in BmpView::Of.
        EXPECT_EQ(Read32(image), 40u);
        EXPECT_EQ(static_cast<int>(Read32(image + 4)), sizes[i]);
        EXPECT_EQ(static_cast<int>(Read32(image + 8)), sizes[i] * 2); // colours and mask
        EXPECT_EQ(Read16(image + 14), 4);
    }
}

// The faces of both button tables, in strip units of 4 pixels.
struct Face {
    const char* name;
    // Right and bottom are exclusive: Camera 1 at 0, 0, 10, 6 covers 40 by 24 pixels.
    int left, top, right, bottom;
    bool camera;
};

// The table reaches 170 units across and 26 down, which is 680 by 104 pixels, so the lowest faces
// end exactly at the bottom edge of a 692 by 104 strip.
const Face kFaces[] = {
    {"Camera 1", 0, 0, 10, 6, true},     {"Camera 2", 10, 0, 20, 6, true},
    {"Camera 3", 20, 0, 30, 6, true},    {"Camera 4", 30, 0, 40, 6, true},
    {"Camera 5", 40, 0, 50, 6, true},    {"Camera 6", 50, 0, 60, 6, true},
    {"Camera 7", 60, 0, 70, 6, true},    {"Camera 8", 70, 0, 80, 6, true},
    {"Camera 9", 80, 0, 90, 6, true},    {"Camera 10", 90, 0, 100, 6, true},
    {"Camera 11", 100, 0, 110, 6, true}, {"Camera 12", 110, 0, 120, 6, true},
    {"Camera 13", 120, 0, 130, 6, true}, {"Camera 14", 130, 0, 140, 6, true},
    {"Camera 15", 140, 0, 150, 6, true}, {"Camera 16", 150, 0, 160, 6, true},
    {"Next", 125, 20, 136, 26, false},   {"DVR Search", 0, 16, 16, 26, false},
    {"DVR Rewind", 0, 6, 10, 16, false}, {"DVR Back", 16, 16, 32, 26, false},
    {"DVR Play", 32, 16, 48, 26, false}, {"DVR Forward", 10, 6, 20, 16, false},
    {"DVR Pause", 20, 6, 30, 16, false}, {"DVR REC", 48, 16, 64, 26, false},
    {"DVR Stop", 64, 16, 80, 26, false}, {"PC Recording", 80, 16, 95, 26, false},
    {"PC Stop", 95, 16, 110, 26, false}, {"PC Play", 110, 16, 125, 26, false},
    {"1 Select", 30, 6, 41, 16, false},  {"4 Select", 41, 6, 52, 16, false},
    {"9 Select", 52, 6, 63, 16, false},  {"Sequence", 74, 6, 85, 16, false},
    {"Original", 85, 6, 96, 16, false},  {"Capture", 63, 6, 74, 16, false},
    {"Control", 96, 6, 107, 16, false},  {"Save", 107, 6, 118, 16, false},
    {"Close", 125, 16, 129, 20, false},  {"Up", 136, 16, 153, 23, false},
    {"Left", 149, 6, 163, 16, false},    {"Down", 153, 16, 170, 23, false},
    {"Right", 118, 6, 132, 16, false},   {"Enter", 132, 6, 149, 16, false},
};

struct FaceStats {
    double luminance = 0; // mean
    // The two extremes start at the opposite ends of the range, so the first pixel measured
    // replaces both.
    int darkest = 255;
    int lightest = 0;
    double blue_excess = 0; // mean of b - r
    double spread = 0;      // mean of max channel - min channel
    int orange = 0;         // pixels of the camera numbers' orange
};

// Sums over the face's pixels and divides by their number at the end, so the face must have an
// area and lie inside the strip.
FaceStats Measure(const BmpView& strip, const Face& f) {
    FaceStats s;
    int count = 0;
    for (int y = f.top * 4; y < f.bottom * 4; ++y) {
        for (int x = f.left * 4; x < f.right * 4; ++x) {
            const Rgb p = strip.pixel(x, y);
            // Integer weights adding up to 100 keep the result within 0 to 255, rounded down: (52,
            // 71, 148) gives 7377 / 100 = 73.
            const int lum = (p.r * 30 + p.g * 59 + p.b * 11) / 100;
            s.luminance += lum;
            s.darkest = std::min(s.darkest, lum);
            s.lightest = std::max(s.lightest, lum);
            s.blue_excess += p.b - p.r;
            s.spread += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
            // The limits on green and blue shut out other bright colours: (255, 160, 40) counts,
            // while white and pure yellow fail on green.
            if (p.r > 220 && p.g > 120 && p.g < 200 && p.b < 110)
                ++s.orange;
            ++count;
        }
    }
    s.luminance /= count;
    s.blue_excess /= count;
    s.spread /= count;
    return s;
}

TEST(NalvwebBitmaps, EveryFaceLiesInsideTheStripsAndShowsASymbol) {
    const BmpView strips[] = {BmpView::Of(202), BmpView::Of(203), BmpView::Of(204),
                              BmpView::Of(205)};
    for (const BmpView& strip : strips)
        ASSERT_NE(strip.file, nullptr);
    for (const Face& f : kFaces) {
        SCOPED_TRACE(f.name);
        EXPECT_GE(f.left, 0);
        EXPECT_GE(f.top, 0);
        // Bounds are compared in pixels with the first strip alone; the size test above holds all
        // four strips to the same dimensions.
        EXPECT_LE(f.right * 4, strips[0].width);
        EXPECT_LE(f.bottom * 4, strips[0].height);
        for (const BmpView& strip : strips) {
            // A symbol on a cap: light ink on a darker ground, never one flat colour.
            const FaceStats s = Measure(strip, f);
            EXPECT_GT(s.lightest - s.darkest, 80);
        }
    }
}

TEST(NalvwebBitmaps, StatesAreBlueLighterDarkerAndGrey) {
    const BmpView disabled = BmpView::Of(202);
    const BmpView pressed = BmpView::Of(203);
    const BmpView hover = BmpView::Of(204);
    const BmpView normal = BmpView::Of(205);
    for (const Face& f : kFaces) {
        // Skipping the face here leaves out its hover, pressed and disabled comparisons as well as
        // the blue one.
        if (std::string(f.name) == "Close")
            continue; // the pad's Close key is red, not blue
        SCOPED_TRACE(f.name);
        const FaceStats n = Measure(normal, f);
        const FaceStats h = Measure(hover, f);
        const FaceStats p = Measure(pressed, f);
        const FaceStats d = Measure(disabled, f);
        EXPECT_GT(n.blue_excess, 30);
        // Hover and pressed are judged against the same face in the normal strip, by mean
        // luminance, so faces with larger or smaller symbols need no limits of their own.
        EXPECT_GT(h.luminance, n.luminance + 10);
        EXPECT_LT(p.luminance, n.luminance - 10);
        // Pure grey has equal channels and a spread of 0; the margin allows a slight tint.
        EXPECT_LT(d.spread, 12);
    }
}

TEST(NalvwebBitmaps, CameraNumbersAreOrangeWhenHoveredAndPressedOnly) {
    const BmpView disabled = BmpView::Of(202);
    const BmpView pressed = BmpView::Of(203);
    const BmpView hover = BmpView::Of(204);
    const BmpView normal = BmpView::Of(205);
    for (const Face& f : kFaces) {
        if (!f.camera)
            continue;
        SCOPED_TRACE(f.name);
        // A camera face has 960 pixels, of which more than 10 must be orange here, whereas in the
        // normal and disabled strips a single one fails the test.
        EXPECT_GT(Measure(pressed, f).orange, 10);
        EXPECT_GT(Measure(hover, f).orange, 10);
        EXPECT_EQ(Measure(normal, f).orange, 0);
        EXPECT_EQ(Measure(disabled, f).orange, 0);
    }
}

} // namespace
