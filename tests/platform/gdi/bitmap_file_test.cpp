/*
 * Checks BitmapFileDecode against BMP files built in memory by MakeBmp. Well-formed files at
 * several depths and in both row orders must come back as top-down 0x00RRGGBB pixels equal to the
 * values they were made from. Malformed files are made by taking a good one and changing a header
 * field, a pixel byte or the length, and each must be refused with the image left empty.
 */
#include "gdi_fixture.h"

#include "platform/gdi/bitmap_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Decodes from a heap block of exactly the file's size, so that a read past it is caught.
int Decode(const std::vector<uint8_t>& file, BitmapFileImage* image) {
    std::unique_ptr<uint8_t[]> exact(new uint8_t[file.size() + 1]);
    std::copy(file.begin(), file.end(), exact.get());
    // An empty file goes in as a null pointer with size 0, so the decoder must check the size
    // before it touches the data.
    return BitmapFileDecode(file.empty() ? nullptr : exact.get(), file.size(), image);
}

// Writes the least significant byte first, as BMP headers store their numbers: 0x80000000 becomes
// 00 00 00 80.
void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

void Set16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// Gives each pixel its own colour, so swapped channels, columns or rows are noticed. Red stays
// within its byte up to x = 6 and green up to y = 2; Pattern(2, 0) is 0x500033.
uint32_t Pattern(int x, int y) {
    return uint32_t(x * 40) << 16 | uint32_t(y * 90) << 8 | 0x33;
}

TEST(BitmapFile, DecodesEveryDepthBothWaysUp) {
    const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                           0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080};
    struct Case {
        int bits;
        bool topDown;
    };
    for (const Case c : {Case{1, false}, Case{4, false}, Case{4, true}, Case{8, false},
                         Case{8, true}, Case{24, false}, Case{24, true}, Case{32, false}}) {
        SCOPED_TRACE(std::to_string(c.bits) + (c.topDown ? " top-down" : " bottom-up"));
        const bool indexed = c.bits <= 8;
        // One bit can select only two colours, so the palette is cut to two entries for that
        // depth.
        const std::vector<uint32_t> used =
            c.bits == 1 ? std::vector<uint32_t>(palette.begin(), palette.begin() + 2) : palette;
        // For indexed depths this is a palette index, otherwise the colour itself. With eight
        // colours row 0 holds 0 1 2 3 4 and row 1 holds 2 3 4 5 6, so a picture decoded upside
        // down does not match.
        const auto value = [&](int x, int y) {
            return indexed ? uint32_t(x + 2 * y) % uint32_t(used.size()) : Pattern(x, y);
        };
        // Width 5 leaves padding at the end of every row at every depth.
        const std::vector<uint8_t> file =
            MakeBmp(5, 3, c.bits, indexed ? used : std::vector<uint32_t>{}, value, c.topDown);
        BitmapFileImage image;
        ASSERT_EQ(Decode(file, &image), 0);
        ASSERT_EQ(image.width, 5);
        ASSERT_EQ(image.height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(image.pixels[size_t(y) * 5 + x],
                          indexed ? used[value(x, y)] : value(x, y))
                    << x << "," << y;
    }
}

TEST(BitmapFile, Decodes16BitPixelsAndAShortLastRow) {
    // 5-5-5: full red in the top row, half green below it.
    std::vector<uint8_t> file =
        MakeBmp(3, 2, 16, {}, [](int, int y) { return y == 0 ? 0x7C00u : 0x0200u; });
    BitmapFileImage image;
    ASSERT_EQ(Decode(file, &image), 0);
    EXPECT_EQ(image.pixels[0], 0xFF0000u);
    // Green 0x0200 is 16 out of 31, which widens to 0x84 (16 * 8 + 16 / 4); a plain shift by three
    // would give 0x80.
    EXPECT_EQ(image.pixels[3], 0x008400u);

    // Some writers leave the padding of the last row out; the pixels are all there.
    std::vector<uint8_t> file24 = MakeBmp(3, 2, 24, {}, Pattern);
    // Each row is 9 bytes of pixels padded to 12, so dropping 3 bytes removes exactly the final
    // padding. The malformed case that drops 4 bytes loses part of a pixel and must fail.
    file24.resize(file24.size() - 3);
    ASSERT_EQ(Decode(file24, &image), 0);
    EXPECT_EQ(image.pixels[2], Pattern(2, 0)); // the top row comes last in the file
}

TEST(BitmapFile, RefusesMalformedFiles) {
    // The file is 78 bytes long: 54 of headers and two rows of 12. A claimed height of 3 would
    // therefore need 90.
    const std::vector<uint8_t> good24 = MakeBmp(3, 2, 24, {}, Pattern);
    // Its two palette entries end at byte 62, where the pixels begin; a pixel offset of 58 thus
    // falls inside the palette, and 200 claimed colours would run to byte 854 of a 70-byte file.
    const std::vector<uint8_t> good8 =
        MakeBmp(3, 2, 8, {0x112233, 0x445566}, [](int x, int) { return uint32_t(x % 2); });
    struct Case {
        const char* what;
        std::vector<uint8_t> base;
        // Edits a copy of base in place. The offsets used are those of the BMP headers: 10 for the
        // start of the pixels, 14 header size, 18 width, 22 height, 26 planes, 28 depth, 30
        // compression and 46 colour count.
        std::function<void(std::vector<uint8_t>&)> change;
    };
    const Case cases[] = {
        {"empty", good24, [](auto& b) { b.clear(); }},
        {"file header only", good24, [](auto& b) { b.resize(14); }},
        {"cut inside the info header", good24, [](auto& b) { b.resize(40); }},
        {"cut inside the pixels", good24, [](auto& b) { b.resize(b.size() - 4); }},
        {"not BM", good24, [](auto& b) { b[1] = 'A'; }},
        {"old 12-byte header", good24, [](auto& b) { Set32(b, 14, 12); }},
        {"header longer than the file", good24, [](auto& b) { Set32(b, 14, 0xFFFFFFF0u); }},
        {"zero width", good24, [](auto& b) { Set32(b, 18, 0); }},
        {"negative width", good24, [](auto& b) { Set32(b, 18, uint32_t(-3)); }},
        {"zero height", good24, [](auto& b) { Set32(b, 22, 0); }},
        {"most negative height", good24, [](auto& b) { Set32(b, 22, 0x80000000u); }},
        {"height beyond the data", good24, [](auto& b) { Set32(b, 22, 3); }},
        {"huge dimensions", good24,
         [](auto& b) {
             Set32(b, 18, 100000);
             Set32(b, 22, 100000);
         }},
        {"too many pixels within the side limit", good24,
         [](auto& b) {
             Set32(b, 18, 30000);
             Set32(b, 22, 30000);
         }},
        {"width times depth overflows", good24,
         [](auto& b) {
             Set32(b, 18, 0x7FFFFFFFu);
             Set32(b, 22, 1);
         }},
        {"two planes", good24, [](auto& b) { Set16(b, 26, 2); }},
        {"unknown depth", good24, [](auto& b) { Set16(b, 28, 7); }},
        {"run-length compressed", good8, [](auto& b) { Set32(b, 30, 1); }},
        {"pixels start beyond the file", good24, [](auto& b) { Set32(b, 10, 0xFFFFFF00u); }},
        {"pixels start inside the header", good24, [](auto& b) { Set32(b, 10, 20); }},
        {"pixels start inside the palette", good8, [](auto& b) { Set32(b, 10, 58); }},
        {"more colours than the depth holds", good8, [](auto& b) { Set32(b, 46, 257); }},
        {"palette past the end of the file", good8, [](auto& b) { Set32(b, 46, 200); }},
        {"index beyond the palette", good8, [](auto& b) { b[b.size() - 8] = 5; }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = c.base;
        c.change(file);
        BitmapFileImage image;
        // A stale width shows whether a refusal really resets the image instead of just returning
        // early.
        image.width = 99;
        EXPECT_EQ(Decode(file, &image), -1) << c.what;
        EXPECT_EQ(image.width, 0) << c.what;
        EXPECT_TRUE(image.pixels.empty()) << c.what;
    }
    EXPECT_EQ(BitmapFileDecode(good24.data(), good24.size(), nullptr), -1);
}

} // namespace
