/*
 * Draws through contexts created over a frame buffer and checks the resulting pixels against
 * origin and clip. Drawing coordinates are logical and shifted by the origin, whereas clip
 * rectangles are given in surface coordinates and are not shifted. Fills, single pixels, blits and
 * text are all held to these two rules. The last tests cover a context with no clip and a brush
 * that outlives its context.
 */
#include "gdi_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kBackground = 0x202020;

// Right and bottom are exclusive, so rectangles sharing an edge share no pixel.
bool Inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

TEST(SurfaceDc, DrawsOffsetByItsOriginAndOnlyInsideItsClip) {
    FrameBuffer frame(20, 12, kBackground);
    // Two overlapping rectangles, and one that reaches past the surface's right edge.
    const RECT clip[] = {{6, 3, 10, 6}, {8, 5, 14, 9}, {17, 0, 40, 2}};
    HDC dc = CreateSurfaceDC(&frame.surface, POINT{5, 2}, clip, 3);
    ASSERT_NE(dc, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    // With the origin (5, 2) this becomes (-95, -98) to (105, 102), larger than the 20 x 12
    // surface, so only the clip limits the fill.
    const RECT everything{-100, -100, 100, 100};
    EXPECT_TRUE(FillRect(dc, &everything, brush));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool in = Inside(clip[0], x, y) || Inside(clip[1], x, y) || Inside(clip[2], x, y);
            EXPECT_EQ(frame.At(x, y), in ? 0x0000FFu : kBackground) << x << "," << y;
        }
    // The third clip rectangle runs to x = 40 on a surface 20 wide; a fill that did not cut it
    // would write into the slack of rows 0 and 1.
    EXPECT_TRUE(frame.SlackUntouched());

    // Logical (1, 1) is surface (6, 3).
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 255));
    EXPECT_EQ(SetPixel(dc, 2, 1, RGB(255, 0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(frame.At(7, 3), 0xFF0000u);
    // Logical (0, 0) is surface (5, 2), left of and above the first clip rectangle, so both calls
    // fail and the pixel stays.
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(255, 0, 0)), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(frame.At(5, 2), kBackground);
    DeleteSurfaceDC(dc);
    DeleteObject(brush);
}

TEST(SurfaceDc, BlitsLandAtTheOriginAndStopAtTheClip) {
    FrameBuffer frame(10, 8, kBackground);
    MemoryDc face(4, 4, 0x00FF00);
    const RECT clip{3, 3, 6, 10};
    HDC dc = CreateSurfaceDC(&frame.surface, POINT{2, 2}, &clip, 1);
    EXPECT_TRUE(BitBlt(dc, 0, 0, 4, 4, face.dc, 0, 0, SRCCOPY));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            // The 4 x 4 source covers 2 to 5 both ways; the clip starts at 3 and ends before 6 in
            // x, which leaves a 3 x 3 block.
            const bool in = x >= 3 && x < 6 && y >= 3 && y < 6;
            EXPECT_EQ(frame.At(x, y), in ? 0x00FF00u : kBackground) << x << "," << y;
        }
    DeleteSurfaceDC(dc);
}

TEST(SurfaceDc, OverlappingClipRectanglesBlendEachPixelOnce) {
    // Text blends its edges over what is there; a pixel covered by two clip rectangles must be
    // blended once, exactly as with one rectangle covering both.
    const RECT one{0, 0, 60, 30};
    const RECT overlapping[] = {{0, 0, 40, 30}, {20, 0, 60, 30}, {10, 5, 50, 25}};
    std::vector<uint32_t> results[2];
    for (int run = 0; run < 2; ++run) {
        FrameBuffer frame(60, 30, kBackground);
        HDC dc = run == 0 ? CreateSurfaceDC(&frame.surface, POINT{0, 0}, &one, 1)
                          : CreateSurfaceDC(&frame.surface, POINT{0, 0}, overlapping, 3);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        RECT r{0, 0, 60, 30};
        DrawTextA(dc, "Wow", -1, &r, DT_CENTER);
        results[run] = frame.storage;
        DeleteSurfaceDC(dc);
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST(SurfaceDc, AContextWithoutClipRectanglesDrawsNothing) {
    FrameBuffer frame(4, 4, kBackground);
    // Zero rectangles mean an empty clip, not an unlimited one.
    HDC dc = CreateSurfaceDC(&frame.surface, POINT{0, 0}, nullptr, 0);
    ASSERT_NE(dc, nullptr);
    const RECT all{0, 0, 4, 4};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(frame.At(1, 1), kBackground);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 1, 1);
    EXPECT_EQ(SelectObject(dc, bitmap), nullptr)
        << "a surface context draws into its surface, not into a bitmap";
    DeleteSurfaceDC(dc);
    DeleteObject(bitmap);
}

TEST(SurfaceDc, DeletingTheContextLeavesItsObjectsAlive) {
    FrameBuffer frame(4, 4, kBackground);
    const RECT all{0, 0, 4, 4};
    HDC dc = CreateSurfaceDC(&frame.surface, POINT{0, 0}, &all, 1);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    SelectObject(dc, brush);
    EXPECT_FALSE(DeleteObject(brush)) << "still selected";
    DeleteSurfaceDC(dc);
    LOGBRUSH lb{};
    EXPECT_EQ(GetObjectA(brush, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
    EXPECT_TRUE(DeleteObject(brush));
    // The handle of a deleted context must be recognised as dead and give 0.
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 0) << "the context is gone";
}

} // namespace
