/*
 * Tests BitBlt between memory contexts, and the rules for selecting bitmaps that it depends on.
 * Sources are filled with a colour that encodes each pixel's position, so the expected destination
 * can be computed pixel by pixel. The later tests cover overlapping copies, refused operations,
 * the shared stock bitmap and the rule that a bitmap belongs to one context at a time.
 */
#include "gdi_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kBackground = 0x111111;

// The colour FillSource leaves at (x, y), as 0x00RRGGBB; (2, 0) gives 0x030100. Blue is zero
// throughout, so no source pixel can be mistaken for the background.
uint32_t Source(int x, int y) {
    return 0x010000u * uint32_t(x + 1) + 0x000100u * uint32_t(y + 1);
}

void FillSource(MemoryDc& source) {
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            SetPixel(source.dc, x, y, RGB(BYTE(x + 1), BYTE(y + 1), 0));
}

TEST(BitBlt, CopiesPixelsExactlyAndClipsToBothBitmaps) {
    MemoryDc source(4, 3, 0);
    FillSource(source);
    struct Case {
        int x, y, w, h, sx, sy;
    };
    const Case cases[] = {
        {1, 1, 4, 3, 0, 0},   // inside
        {0, 0, 2, 2, 1, 1},   // from the middle of the source
        {-2, -1, 4, 3, 0, 0}, // hangs over the destination's top left
        {4, 3, 4, 3, 0, 0},   // hangs over the destination's bottom right
        {1, 1, 10, 10, 0, 0}, // larger than both
        {2, 2, 4, 3, -1, -2}, // the source rectangle starts outside the source
        {0, 0, 3, 3, 3, 2},   // only the source's last pixel lies inside
        {0, 0, 0, 3, 0, 0},   // empty
        {0, 0, 2, 2, 10, 10}, // entirely outside the source
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " from "
                                        << c.sx << "," << c.sy);
        MemoryDc dest(6, 5, kBackground);
        // Success is expected even for empty rectangles and for those wholly outside the source:
        // clipping everything away is not an error.
        EXPECT_TRUE(BitBlt(dest.dc, c.x, c.y, c.w, c.h, source.dc, c.sx, c.sy, SRCCOPY));
        const std::vector<uint32_t> got = dest.Pixels();
        for (int y = 0; y < dest.height; ++y) {
            for (int x = 0; x < dest.width; ++x) {
                // Maps the destination pixel back to the source. For the case 2,2 from -1,-2 the
                // pixel (3, 4) maps to (0, 0), and only (3, 4), (4, 4) and (5, 4) are copied.
                const int sx = c.sx + x - c.x;
                const int sy = c.sy + y - c.y;
                const bool copied = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h &&
                                    sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
                EXPECT_EQ(got[size_t(y) * 6 + x], copied ? Source(sx, sy) : kBackground)
                    << "at " << x << "," << y;
            }
        }
    }
}

TEST(BitBlt, OverlappingCopyWithinOneBitmapReadsTheOriginalPixels) {
    MemoryDc dc(5, 5, 0);
    FillSource(dc);
    const std::vector<uint32_t> before = dc.Pixels();
    // Moves the picture one pixel down and right. A simple top-left to bottom-right loop would
    // read pixels it had just written and smear (0, 0) along the diagonal.
    EXPECT_TRUE(BitBlt(dc.dc, 1, 1, 4, 4, dc.dc, 0, 0, SRCCOPY));
    const std::vector<uint32_t> after = dc.Pixels();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(after[size_t(y) * 5 + x], x >= 1 && y >= 1 ? before[size_t(y - 1) * 5 + x - 1]
                                                                 : before[size_t(y) * 5 + x])
                << x << "," << y;
}

TEST(BitBlt, RefusesOtherOperationsAndUnknownContexts) {
    MemoryDc source(2, 2, 0x00FF00);
    MemoryDc dest(2, 2, kBackground);
    EXPECT_FALSE(BitBlt(dest.dc, 0, 0, 2, 2, source.dc, 0, 0, 0x00EE0086 /* SRCPAINT */));
    EXPECT_FALSE(BitBlt(dest.dc, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    EXPECT_EQ(dest.At(0, 0), kBackground);
}

TEST(BitBlt, AFreshMemoryContextHoldsTheStockBitmapAndDrawsNowhere) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP own = CreateCompatibleBitmap(dc, 3, 3);
    HGDIOBJ stock = SelectObject(dc, own);
    ASSERT_NE(stock, nullptr);
    BITMAP b{};
    ASSERT_EQ(GetObjectA(stock, sizeof b, &b), int(sizeof b));
    EXPECT_EQ(b.bmWidth, 1);
    EXPECT_EQ(b.bmHeight, 1);
    // Selecting the stock bitmap again returns own, which is then free to be deleted at the end.
    EXPECT_EQ(SelectObject(dc, stock), own);
    // The stock bitmap is shared by every context: drawing into it must not change it.
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(255, 0, 0)), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    DeleteDC(dc);
    DeleteObject(own);
}

TEST(BitBlt, ABitmapIsSelectedIntoOneContextAtATime) {
    MemoryDc first(2, 2, 0);
    HDC second = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(second, first.bitmap), nullptr);
    // Selecting a bitmap again into the context that already holds it is allowed, and the previous
    // object returned is the bitmap itself.
    EXPECT_EQ(SelectObject(first.dc, first.bitmap), first.bitmap);
    EXPECT_FALSE(DeleteObject(first.bitmap)) << "a selected bitmap stays alive";
    DeleteDC(second);
}

} // namespace
