/*
 * Tests how bitmaps are created, read back and loaded from module resources through the GDI calls.
 * Raw bytes go in through CreateBitmap and must return unchanged from GetBitmapBits, while
 * LoadBitmapA and LoadImageA must turn 24-bit files into 32-bit bitmaps with the same colours.
 * Further tests check that loaded bitmaps are independent of each other and of their module's
 * registration, that sizes are scaled as asked, and that bad requests yield null. Most expected
 * pixels come from Colour24 and the resources that TestModule registers.
 */
#include "gdi_fixture.h"
#include "tests/support/gdi_live_objects.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

BITMAP Describe(HBITMAP bitmap) {
    BITMAP b{};
    // GetObjectA returns the number of bytes it filled in. EXPECT is used because the ASSERT
    // macros need a function that returns void; on failure the caller gets the zeroed structure.
    EXPECT_EQ(GetObjectA(bitmap, sizeof b, &b), int(sizeof b));
    return b;
}

TEST(Bitmap, CreateBitmapTakesBackWhatGetBitmapBitsGives) {
    std::vector<uint8_t> bytes(5 * 3 * 4);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 37 + 11);
    HBITMAP bitmap = CreateBitmap(5, 3, 1, 32, bytes.data());
    ASSERT_NE(bitmap, nullptr);
    const BITMAP b = Describe(bitmap);
    EXPECT_EQ(b.bmWidth, 5);
    EXPECT_EQ(b.bmHeight, 3);
    EXPECT_EQ(b.bmWidthBytes, 20);
    EXPECT_EQ(b.bmPlanes, 1);
    EXPECT_EQ(b.bmBitsPixel, 32);
    // An ordinary bitmap does not expose its memory; the sections made with LR_CREATEDIBSECTION
    // below do.
    EXPECT_EQ(b.bmBits, nullptr);

    // With no buffer the call reports the size needed: 3 rows of 20 bytes.
    EXPECT_EQ(GetBitmapBits(bitmap, 0, nullptr), 60);
    std::vector<uint8_t> back(60, 0);
    EXPECT_EQ(GetBitmapBits(bitmap, 60, back.data()), 60);
    EXPECT_EQ(back, bytes);

    HBITMAP copy = CreateBitmap(5, 3, 1, 32, back.data());
    EXPECT_EQ(BitmapPixels(copy), BitmapPixels(bitmap));

    // A short buffer gets the first bytes and no more.
    std::vector<uint8_t> part(12, 0xEE);
    EXPECT_EQ(GetBitmapBits(bitmap, 8, part.data()), 8);
    EXPECT_TRUE(std::equal(part.begin(), part.begin() + 8, bytes.begin()));
    // The byte just after the eight requested keeps its filler, so nothing was written past the
    // count.
    EXPECT_EQ(part[8], 0xEE);
    DeleteObject(copy);
    DeleteObject(bitmap);
}

TEST(Bitmap, CreateBitmapRefusesWhatIsNotTheDisplayFormat) {
    struct Case {
        int width, height;
        UINT planes, bits;
    };
    // The last two rows separate side length from area: 40000 by 1 has a long side but few pixels,
    // while 20000 by 20000 would need 400 million pixels, or 1.6 GB.
    const Case cases[] = {
        {4, 4, 1, 24}, {4, 4, 1, 8},   {4, 4, 2, 32},     {0, 4, 1, 32},
        {4, 0, 1, 32}, {-4, 4, 1, 32}, {40000, 1, 1, 32}, {20000, 20000, 1, 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreateBitmap(c.width, c.height, c.planes, c.bits, nullptr), nullptr)
            << c.width << "x" << c.height << " planes " << c.planes << " bits " << c.bits;
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 3), nullptr);
    EXPECT_EQ(GetBitmapBits(nullptr, 4, nullptr), 0);
}

TEST(Bitmap, LoadBitmapConvertsA24BitFileToTheDisplayFormat) {
    HBITMAP bitmap = LoadBitmapA(TestModule(), MAKEINTRESOURCEA(kBmp24));
    ASSERT_NE(bitmap, nullptr);
    const BITMAP b = Describe(bitmap);
    EXPECT_EQ(b.bmWidth, 7);
    EXPECT_EQ(b.bmHeight, 3);
    EXPECT_EQ(b.bmPlanes, 1);
    EXPECT_EQ(b.bmBitsPixel, 32);
    // In the file a row is 21 bytes padded to 24, stored bottom row first; here it must be 7 whole
    // pixels, top row first, with the unused top byte zero.
    const std::vector<uint32_t> pixels = BitmapPixels(bitmap);
    ASSERT_EQ(pixels.size(), 21u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(pixels[size_t(y) * 7 + x], Colour24(x, y)) << x << "," << y;
    DeleteObject(bitmap);
}

TEST(Bitmap, LoadBitmapFailsCleanly) {
    EXPECT_EQ(LoadBitmapA(TestModule(), MAKEINTRESOURCEA(999)), nullptr);
    // This resource exists but its file is cut off in the pixels, so the lookup succeeds and the
    // decoding has to fail.
    EXPECT_EQ(LoadBitmapA(TestModule(), MAKEINTRESOURCEA(kBmpBroken)), nullptr);
    EXPECT_EQ(LoadBitmapA(TestModule(), "named"), nullptr);
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(kBmp24)), nullptr);
}

TEST(Bitmap, EachLoadIsABitmapOfItsOwn) {
    HBITMAP first = LoadBitmapA(TestModule(), MAKEINTRESOURCEA(kBmp24));
    ASSERT_NE(first, nullptr);
    const std::vector<uint32_t> original = BitmapPixels(first);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, first);
    SetPixel(dc, 0, 0, RGB(1, 2, 3));
    // Puts the old bitmap back before the context goes, which frees first to be deleted at the
    // end.
    SelectObject(dc, previous);
    DeleteDC(dc);
    // Loaded only after the first one was drawn on, so pixels shared between loads would show the
    // changed corner.
    HBITMAP second = LoadBitmapA(TestModule(), MAKEINTRESOURCEA(kBmp24));
    // A change to one loaded bitmap reaches neither a later load nor the module's picture.
    EXPECT_NE(BitmapPixels(first), original);
    EXPECT_EQ(BitmapPixels(second), original);
    DeleteObject(first);
    DeleteObject(second);
}

TEST(Bitmap, AModuleLoadedAgainShowsItsNewPicture) {
    static const std::vector<uint8_t> red =
        MakeBmp(2, 1, 24, {}, [](int, int) { return 0xFF0000u; });
    static const std::vector<uint8_t> blue =
        MakeBmp(3, 1, 24, {}, [](int, int) { return 0x0000FFu; });
    // The entries hold raw pointers into red and blue; everything is static so that the tables and
    // the bytes behind them stay valid throughout.
    static const ResourceEntry before[] = {{RT_BITMAP, 1, red.data(), DWORD(red.size())}};
    static const ResourceEntry after[] = {{RT_BITMAP, 1, blue.data(), DWORD(blue.size())}};
    // Both tables carry the same module name, which is what makes the second registration give
    // back the same handle.
    static const ResourceTable loaded{"gdi_reload_tests", before, 1};
    static const ResourceTable reloaded{"gdi_reload_tests", after, 1};

    HINSTANCE module = RegisterModuleResources(&loaded);
    HBITMAP old = LoadBitmapA(module, MAKEINTRESOURCEA(1));
    // This bitmap outlives the registration it came from: it is deleted only after both tables are
    // gone.
    EXPECT_EQ(BitmapPixels(old), (std::vector<uint32_t>{0xFF0000, 0xFF0000}));
    UnregisterModuleResources(&loaded);
    EXPECT_EQ(LoadBitmapA(module, MAKEINTRESOURCEA(1)), nullptr);

    ASSERT_EQ(RegisterModuleResources(&reloaded), module);
    HBITMAP fresh = LoadBitmapA(module, MAKEINTRESOURCEA(1));
    // The new picture is 3 pixels wide instead of 2, so a decoded copy kept from the first
    // registration would differ in size as well as colour.
    EXPECT_EQ(BitmapPixels(fresh), (std::vector<uint32_t>{0x0000FF, 0x0000FF, 0x0000FF}));
    auto section = static_cast<HBITMAP>(
        LoadImageA(module, MAKEINTRESOURCEA(1), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    EXPECT_EQ(BitmapPixels(section), BitmapPixels(fresh));
    UnregisterModuleResources(&reloaded);
    for (HBITMAP bitmap : {old, fresh, section})
        DeleteObject(bitmap);
}

TEST(Bitmap, LoadImageAtTheFileSizeGivesASectionWithTheFilePixels) {
    // Taken before the first load, so the comparison at the end finds any bitmap or helper object
    // that loading leaves behind.
    const size_t before = GdiLiveObjectCount();
    HBITMAP loaded = LoadBitmapA(TestModule(), MAKEINTRESOURCEA(kBmp24));
    // A zero side means the file's own size for that side, and it works for one side alone: 7 by 0
    // gives 7 by 3.
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{7, 3}, std::pair{7, 0}}) {
        auto section = static_cast<HBITMAP>(LoadImageA(TestModule(), MAKEINTRESOURCEA(kBmp24),
                                                       IMAGE_BITMAP, w, h, LR_CREATEDIBSECTION));
        ASSERT_NE(section, nullptr);
        const BITMAP b = Describe(section);
        EXPECT_EQ(b.bmWidth, 7);
        EXPECT_EQ(b.bmHeight, 3);
        EXPECT_NE(b.bmBits, nullptr);
        EXPECT_EQ(BitmapPixels(section), BitmapPixels(loaded));
        // Reads the section's memory directly: 21 pixels of 4 bytes, top row first and with no
        // gaps between rows.
        EXPECT_EQ(std::memcmp(b.bmBits, BitmapPixels(loaded).data(), 21 * 4), 0);
        DeleteObject(section);
    }
    DeleteObject(loaded);
    EXPECT_EQ(GdiLiveObjectCount(), before);
}

TEST(Bitmap, LoadImageScalesToTheAskedSize) {
    auto big = static_cast<HBITMAP>(LoadImageA(TestModule(), MAKEINTRESOURCEA(kBmpQuadrants),
                                               IMAGE_BITMAP, 4, 6, LR_CREATEDIBSECTION));
    ASSERT_NE(big, nullptr);
    const BITMAP b = Describe(big);
    EXPECT_EQ(b.bmWidth, 4);
    EXPECT_EQ(b.bmHeight, 6);
    const std::vector<uint32_t> pixels = BitmapPixels(big);
    const uint32_t quadrant[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixels[size_t(y) * 4 + x], quadrant[y / 3][x / 2]) << x << "," << y;

    auto small = static_cast<HBITMAP>(
        LoadImageA(TestModule(), MAKEINTRESOURCEA(kBmpQuadrants), IMAGE_BITMAP, 1, 2, 0));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(Describe(small).bmBits, nullptr);
    const std::vector<uint32_t> column = BitmapPixels(small);
    ASSERT_EQ(column.size(), 2u);
    // One column sampled at the centre of the 2-pixel width: the right-hand pixels.
    EXPECT_EQ(column[0], 0x00FF00u);
    EXPECT_EQ(column[1], 0xFFFFFFu);
    DeleteObject(big);
    DeleteObject(small);
}

TEST(Bitmap, LoadImageRefusesOtherTypesAndMissingResources) {
    EXPECT_EQ(LoadImageA(TestModule(), MAKEINTRESOURCEA(kBmp24), 1 /* an icon */, 0, 0, 0),
              nullptr);
    EXPECT_EQ(
        LoadImageA(TestModule(), MAKEINTRESOURCEA(998), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION),
        nullptr);
    EXPECT_EQ(LoadImageA(TestModule(), MAKEINTRESOURCEA(kBmp24), IMAGE_BITMAP, -1, 3, 0), nullptr);
}

} // namespace
