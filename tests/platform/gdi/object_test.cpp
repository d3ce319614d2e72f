/*
 * Creates drawing objects and contexts, selects and deletes them, and compares the returned
 * handles and the live counters with what ownership demands. A selected object cannot be deleted
 * until it is selected out or its context is deleted, while stock objects outlive a delete. The
 * other tests read back colours, modes and descriptions, including the results for invalid
 * arguments.
 */
#include "gdi_fixture.h"
#include "tests/support/gdi_live_objects.h"

#include <gtest/gtest.h>

namespace {

TEST(GdiObjects, TheLiveCountReturnsToItsStartAfterDeletes) {
    // The counts are compared with their values at the start, so whatever is already alive in the
    // process does not disturb the result.
    const size_t objects = GdiLiveObjectCount();
    const size_t dcs = GdiLiveDcCount();
    LOGFONTA lf{};
    lf.lfHeight = 12;
    HGDIOBJ made[] = {CreateSolidBrush(RGB(1, 2, 3)), CreatePen(PS_SOLID, 2, 0),
                      CreateCompatibleBitmap(nullptr, 4, 4), CreateBitmap(2, 2, 1, 32, nullptr),
                      CreateFontIndirectA(&lf)};
    HDC dc = CreateCompatibleDC(nullptr);
    for (HGDIOBJ object : made)
        ASSERT_NE(object, nullptr);
    // Five objects and one context: the two counters are separate, so the context must not raise
    // the object count.
    EXPECT_EQ(GdiLiveObjectCount(), objects + 5);
    EXPECT_EQ(GdiLiveDcCount(), dcs + 1);
    for (HGDIOBJ object : made) {
        EXPECT_TRUE(DeleteObject(object));
        EXPECT_FALSE(DeleteObject(object)) << "a second delete finds nothing";
    }
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(GdiLiveObjectCount(), objects);
    EXPECT_EQ(GdiLiveDcCount(), dcs);
}

TEST(GdiObjects, StockObjectsSurviveDeleteAndAreNotCounted) {
    const size_t objects = GdiLiveObjectCount();
    for (int index : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, BLACK_PEN, WHITE_PEN, NULL_PEN,
                      DEFAULT_GUI_FONT, SYSTEM_FONT}) {
        HGDIOBJ stock = GetStockObject(index);
        ASSERT_NE(stock, nullptr) << index;
        EXPECT_EQ(GetStockObject(index), stock);
        EXPECT_TRUE(DeleteObject(stock));
        // With no buffer GetObjectA returns the size needed, so a positive result shows that the
        // handle still works.
        EXPECT_GT(GetObjectA(stock, 0, nullptr), 0) << "still there: " << index;
    }
    LOGBRUSH white{};
    GetObjectA(GetStockObject(WHITE_BRUSH), sizeof white, &white);
    EXPECT_EQ(white.lbColor, RGB(255, 255, 255));
    // Index 9 lies in a gap between the stock object numbers.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GdiLiveObjectCount(), objects);
}

TEST(GdiObjects, SelectObjectHandsBackTheDefaultsAndThenThePrevious) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(8, 8, 8));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT)), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
    EXPECT_FALSE(DeleteObject(brush)) << "a selected brush stays alive";
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), brush);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(SelectObject(dc, brush), nullptr) << "a deleted handle is refused";
    // The pen is still selected here; deleting the context has to release it before DeleteObject
    // can succeed.
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(pen)) << "deleting the context released the pen";
}

TEST(GdiObjects, ColoursModesAndDeviceCaps) {
    MemoryDc memory(3, 2, 0);
    HDC dc = memory.dc;
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(dc, RGB(50, 69, 148)), RGB(255, 255, 255));
    // COLORREF keeps red in the low byte: 50, 69, 148 are 0x32, 0x45, 0x94 and read back as
    // 0x944532.
    EXPECT_EQ(GetBkColor(dc), 0x944532u);
    EXPECT_EQ(SetTextColor(dc, RGB(251, 255, 191)), RGB(0, 0, 0));
    EXPECT_EQ(GetTextColor(dc), 0xBFFFFBu);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // An unknown mode returns 0 and leaves TRANSPARENT in force, as the next line shows.
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
    // The resolution reported is that of the context's 3 x 2 bitmap.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 3);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 2);
    EXPECT_EQ(SetBkColor(nullptr, 0), CLR_INVALID);
}

TEST(GdiObjects, DescriptionsAndSystemColours) {
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
    LOGPEN lp{};
    EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(GetObjectA(pen, sizeof lp - 1, &lp), 0) << "too small a buffer";
    DeleteObject(pen);
    EXPECT_EQ(CreatePen(3 /* PS_DASHDOT */, 1, 0), nullptr);
    EXPECT_EQ(CreatePen(PS_SOLID, -1, 0), nullptr);

    LOGBRUSH face{};
    ASSERT_EQ(GetObjectA(GetSysColorBrush(COLOR_BTNFACE), sizeof face, &face), int(sizeof face));
    EXPECT_EQ(face.lbColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetSysColorBrush(-1), nullptr);
    EXPECT_EQ(GetSysColorBrush(COLOR_INFOBK + 1), nullptr);
}

} // namespace
