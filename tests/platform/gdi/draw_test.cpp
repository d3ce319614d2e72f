/*
 * Tests the filled shapes FillRect, Rectangle and Ellipse by drawing on a grey memory bitmap and
 * reading the pixels back. Rectangles are compared with an exact formula for each pixel. Ellipses
 * are checked by properties instead: touching the bounds, symmetry, a closed outline and a
 * plausible area.
 */
#include "gdi_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

TEST(FillRect, FillsUpToButNotIncludingTheRightAndBottomEdges) {
    MemoryDc dc(6, 6, kGrey);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Covers columns 1 to 3 and rows 2 to 4, nine pixels in all; column 4 and row 5 stay grey.
    const RECT r{1, 2, 4, 5};
    EXPECT_TRUE(FillRect(dc.dc, &r, red));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(dc.At(x, y), x >= 1 && x < 4 && y >= 2 && y < 5 ? 0xFF0000u : kGrey)
                << x << "," << y;
    DeleteObject(red);
}

TEST(FillRect, TakesStockAndSystemColourBrushesAndAHollowBrushFillsNothing) {
    MemoryDc dc(2, 1, kGrey);
    const RECT left{0, 0, 1, 1};
    const RECT right{1, 0, 2, 1};
    // A system colour index plus one may stand in for a brush handle; the added one keeps index 0
    // from looking like a null handle.
    EXPECT_TRUE(FillRect(dc.dc, &left, reinterpret_cast<HBRUSH>(uintptr_t(COLOR_INFOBK + 1))));
    // A COLORREF keeps red in its lowest byte while the pixels keep it in bits 16 to 23, so the
    // channels are reassembled here.
    EXPECT_EQ(dc.At(0, 0), (GetRValue(GetSysColor(COLOR_INFOBK)) << 16u) |
                               (GetGValue(GetSysColor(COLOR_INFOBK)) << 8u) |
                               GetBValue(GetSysColor(COLOR_INFOBK)));
    // A hollow brush counts as success although it paints nothing, unlike the null handle below,
    // which fails.
    EXPECT_TRUE(FillRect(dc.dc, &right, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
    EXPECT_EQ(dc.At(1, 0), kGrey);
    EXPECT_TRUE(FillRect(dc.dc, &right, GetSysColorBrush(COLOR_WINDOW)));
    EXPECT_EQ(dc.At(1, 0), kWhite);
    EXPECT_FALSE(FillRect(dc.dc, &right, nullptr));
}

TEST(Rectangle, OutlinesWithThePenAndFillsWithTheBrush) {
    MemoryDc dc(7, 6, kGrey);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc.dc, pen);
    EXPECT_TRUE(Rectangle(dc.dc, 1, 1, 6, 5));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x) {
            const bool inBox = x >= 1 && x < 6 && y >= 1 && y < 5;
            // The right and bottom arguments are exclusive, so for 6 and 5 the outline's last
            // column is 5 and its last row is 4.
            const bool edge = inBox && (x == 1 || x == 5 || y == 1 || y == 4);
            EXPECT_EQ(dc.At(x, y), edge ? 0xFF0000u : inBox ? kWhite : kGrey) << x << "," << y;
        }
    // The pen is taken out of the context before it is deleted, since a selected object should not
    // be destroyed.
    SelectObject(dc.dc, oldPen);
    DeleteObject(pen);
}

// Drawn with a fresh context's own pen (black) and brush (white), over navy bounds so that the
// inside and the outside can be told apart.
TEST(Ellipse, IsInscribedClosedAndSymmetric) {
    MemoryDc dc(25, 17, kGrey);
    // The box is 21 by 15 pixels; odd sides give it a single centre pixel, (12, 8), and make 24 -
    // x and 16 - y the mirror images.
    const RECT bounds{2, 1, 23, 16};
    HBRUSH navy = CreateSolidBrush(RGB(0, 0, 128));
    FillRect(dc.dc, &bounds, navy);
    // The brush was only passed to FillRect and never selected, so it can go at once.
    DeleteObject(navy);
    EXPECT_TRUE(Ellipse(dc.dc, bounds.left, bounds.top, bounds.right, bounds.bottom));
    const std::vector<uint32_t> p = dc.Pixels();
    const auto at = [&](int x, int y) { return p[size_t(y) * 25 + x]; };

    EXPECT_EQ(at(12, 8), kWhite) << "the middle is the brush's";
    EXPECT_EQ(at(2, 1), 0x000080u) << "the corners keep what was there";
    EXPECT_EQ(at(22, 15), 0x000080u);
    EXPECT_EQ(at(12, 1), kBlack) << "it touches the top edge";
    EXPECT_EQ(at(12, 15), kBlack) << "and the bottom edge";
    EXPECT_EQ(at(2, 8), kBlack) << "and the left edge";
    EXPECT_EQ(at(22, 8), kBlack) << "and the right edge";
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 25; ++x) {
            if (!(x >= 2 && x < 23 && y >= 1 && y < 16)) {
                EXPECT_EQ(at(x, y), kGrey) << "outside the bounds at " << x << "," << y;
                continue;
            }
            EXPECT_EQ(at(x, y), at(24 - x, y)) << "mirrored across at " << x << "," << y;
            EXPECT_EQ(at(x, y), at(x, 16 - y)) << "mirrored up and down at " << x << "," << y;
            // The outline is closed: the inside never touches the outside directly.
            if (at(x, y) == kWhite) {
                // Only the four direct neighbours are tested, so an outline whose pixels meet at
                // corners still counts as closed. The lookups stay inside the bitmap because the
                // bounds leave a margin on each side.
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    EXPECT_NE(at(x + dx, y + dy), 0x000080u) << "leak at " << x << "," << y;
            }
        }
}

TEST(Ellipse, WithoutAPenIsOnlyTheBrush) {
    MemoryDc dc(9, 9, kGrey);
    SelectObject(dc.dc, GetStockObject(NULL_PEN));
    SelectObject(dc.dc, GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(Ellipse(dc.dc, 0, 0, 9, 9));
    const std::vector<uint32_t> p = dc.Pixels();
    size_t black = 0;
    for (uint32_t v : p) {
        EXPECT_TRUE(v == kBlack || v == kGrey);
        black += v == kBlack;
    }
    // Close to the disc's area, pi * 4.5^2 = 63.6.
    EXPECT_GE(black, 57u);
    EXPECT_LE(black, 69u);
    EXPECT_EQ(p[4 * 9 + 4], kBlack);
    EXPECT_EQ(p[0], kGrey);
}

} // namespace
