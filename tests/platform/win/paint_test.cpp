/*
 * Checks how invalid areas turn into WM_PAINT messages and pixels. Each test builds a small window
 * tree, lets Pump deliver the outstanding paints, then invalidates something and pumps again. The
 * message log tells which windows painted and in what order, while PixelAt tells what ended up
 * visible. Log().clear() between the two pumps keeps the first paints out of the counts.
 */
#include "win_test_support.h"

#include "platform/win/controls.h"

using namespace wintest;

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 200, 0);
const COLORREF kBlue = RGB(0, 0, 255);

class Painting : public WinTest {};

// Picks the WM_PAINT receivers out of the log in order of arrival. A window that painted twice
// appears twice, so comparing with an exact list also catches surplus paints.
std::vector<HWND> PaintOrder() {
    std::vector<HWND> order;
    for (const Logged& l : Log()) {
        if (l.message == WM_PAINT)
            order.push_back(l.hwnd);
    }
    return order;
}

TEST_F(Painting, InvalidRectanglesMergeIntoOnePaintOfTheirUnion) {
    HWND top = Top(100, 50, 100, 100, kWhiteClass);
    RECT painted{};
    // A handler that returns false leaves the message to the normal processing; one that returns
    // true has answered it through result.
    Handlers()[top] = [&](HWND h, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_PAINT)
            return false;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(h, &paint);
        painted = paint.rcPaint;
        HBRUSH red = CreateSolidBrush(kRed);
        RECT all{0, 0, 100, 100};
        FillRect(dc, &all, red); // the context keeps it to the update region
        DeleteObject(red);
        EndPaint(h, &paint);
        *result = 0;
        return true;
    };
    InvalidateRect(top, nullptr, TRUE);
    Pump(); // white, then red everywhere
    // The red handler has to go before the second half, where any red pixel must be a leftover of
    // the first paint.
    Handlers().erase(top);
    Pump();
    // The two squares touch nowhere. Their bounding box is 10,10 to 40,40, but the region to paint
    // is only the squares, so (25, 25) tells a true region from a plain bounding rectangle.
    const RECT a{10, 10, 20, 20}, b{30, 30, 40, 40};
    // Blue is set without pumping, and the two calls below pass FALSE for erasing, so the old red
    // survives wherever the region does not reach.
    PaintSolid(top, kBlue);
    InvalidateRect(top, &a, FALSE);
    InvalidateRect(top, &b, FALSE);
    RECT bounds;
    EXPECT_TRUE(GetUpdateRect(top, &bounds, FALSE));
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.bottom, 40);
    Log().clear();
    Pump();
    EXPECT_EQ(CountOf(top, WM_PAINT), 1);
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
    EXPECT_EQ(PixelAt(top, 15, 15), Rgb(kBlue));
    EXPECT_EQ(PixelAt(top, 35, 35), Rgb(kBlue));
    EXPECT_EQ(PixelAt(top, 25, 25), Rgb(kRed)); // in the bounds, not in the region
    EXPECT_EQ(PixelAt(top, 50, 50), Rgb(kRed));
    Pump();
    EXPECT_EQ(CountOf(top, WM_PAINT), 1); // nothing invalid, nothing repainted
    (void)painted;
}

TEST_F(Painting, ParentsPaintBeforeChildren) {
    HWND top = Top(0, 0, 100, 100);
    HWND child = MakeChild(top, 10, 10, 50, 50);
    HWND grandchild = MakeChild(child, 5, 5, 10, 10);
    Pump();
    // Invalidated from the innermost window outwards, so the expected order cannot come from the
    // order of these calls.
    InvalidateRect(grandchild, nullptr, TRUE);
    InvalidateRect(child, nullptr, TRUE);
    InvalidateRect(top, nullptr, TRUE);
    Log().clear();
    Pump();
    EXPECT_EQ(PaintOrder(), (std::vector<HWND>{top, child, grandchild}));
}

TEST_F(Painting, ParentInvalidationReachesTheChildrenItPaintsUnder) {
    HWND top = Top(0, 0, 100, 100);
    HWND over = MakeChild(top, 10, 10, 20, 20);
    HWND apart = MakeChild(top, 60, 60, 20, 20);
    PaintSolid(top, kBlue);
    PaintSolid(over, kGreen);
    PaintSolid(apart, kGreen);
    Pump();
    // Reaches into the first child, which starts at 10,10, by a 5 x 5 corner, and stays far from
    // the second one at 60,60. Only the first may paint again.
    const RECT onOver{0, 0, 15, 15};
    Log().clear();
    InvalidateRect(top, &onOver, TRUE);
    Pump();
    EXPECT_EQ(PaintOrder(), (std::vector<HWND>{top, over}));
    // (2, 2) in the child is (12, 12) in the parent, inside the invalid rectangle, so the parent's
    // blue would show here if the child had not painted after it.
    EXPECT_EQ(PixelAt(over, 2, 2), Rgb(kGreen)); // painted over its parent again
    EXPECT_EQ(PixelAt(top, 5, 5), Rgb(kBlue));
}

TEST_F(Painting, ClipChildrenKeepsTheParentOffItsChildren) {
    HWND top = Top(0, 0, 100, 100, kClass, WS_CLIPCHILDREN);
    HWND child = MakeChild(top, 10, 10, 20, 20);
    PaintSolid(top, kBlue);
    PaintSolid(child, kGreen);
    Pump();
    Log().clear();
    InvalidateRect(top, nullptr, TRUE);
    Pump();
    EXPECT_EQ(PaintOrder(), (std::vector<HWND>{top}));
    // (5, 5) in the child is (15, 15) in the parent. The child gets no WM_PAINT in this round, so
    // its green remains only because the parent's drawing was clipped around it.
    EXPECT_EQ(PixelAt(child, 5, 5), Rgb(kGreen));
    EXPECT_EQ(PixelAt(top, 5, 5), Rgb(kBlue));
}

TEST_F(Painting, ChildWithoutBackgroundShowsItsParentWhereItDrawsNothing) {
    HWND top = Top(0, 0, 100, 100);
    HWND child = MakeChild(top, 20, 20, 40, 20);
    PaintSolid(top, kBlue);
    Handlers()[child] = [](HWND h, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_PAINT)
            return false;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(h, &paint);
        HBRUSH red = CreateSolidBrush(kRed);
        // Covers the left 20 of the child's 40 columns. Column 5 is therefore drawn by the child,
        // and column 30 is left to whatever lies beneath.
        RECT left{0, 0, 20, 20};
        FillRect(dc, &left, red);
        DeleteObject(red);
        EndPaint(h, &paint);
        *result = 0;
        return true;
    };
    InvalidateRect(top, nullptr, TRUE);
    Pump();
    EXPECT_EQ(PixelAt(child, 5, 5), Rgb(kRed));
    EXPECT_EQ(PixelAt(child, 30, 5), Rgb(kBlue));
    // Repainting the child alone, with erasing, still leaves the parent's pixels.
    InvalidateRect(child, nullptr, TRUE);
    Pump();
    EXPECT_EQ(PixelAt(child, 30, 5), Rgb(kBlue));
    EXPECT_EQ(PixelAt(child, 5, 5), Rgb(kRed));
}

TEST_F(Painting, ClassBrushErasesTheBackground) {
    HWND top = Top(0, 0, 100, 100);
    PaintSolid(top, kBlue);
    HWND white = MakeChild(top, 10, 10, 20, 20, 0, kWhiteClass);
    Pump();
    // No handler draws for this child, so the white can come only from erasing with its class's
    // brush.
    EXPECT_EQ(PixelAt(white, 5, 5), 0xFFFFFFu);
}

TEST_F(Painting, OwnerDrawButtonErasesWithTheFaceColourAndAsksItsParentToDraw) {
    HWND top = Top(0, 0, 100, 100);
    DRAWITEMSTRUCT seen{};
    int draws = 0;
    Handlers()[top] = [&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
        if (message != WM_DRAWITEM)
            return false;
        // The structure is copied because the pointer in lParam is good only while the message is
        // being handled. The copied hDC is later compared with null but no longer drawn on.
        seen = *reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        ++draws;
        HBRUSH red = CreateSolidBrush(kRed);
        // Only a 3 x 3 corner is drawn, which leaves the rest of the button to show the erased
        // face colour: (1, 1) is red and (10, 10) is not.
        RECT corner{0, 0, 3, 3};
        FillRect(seen.hDC, &corner, red);
        DeleteObject(red);
        *result = TRUE;
        return true;
    };
    HWND button = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 20, 30,
                                  16, top, reinterpret_cast<HMENU>(5000), nullptr, nullptr);
    Pump();
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(seen.CtlType, ODT_BUTTON);
    EXPECT_EQ(seen.CtlID, 5000u);
    EXPECT_EQ(seen.hwndItem, button);
    EXPECT_NE(seen.hDC, nullptr);
    EXPECT_EQ(seen.rcItem.right, 30);
    EXPECT_EQ(seen.rcItem.bottom, 16);
    EXPECT_EQ(PixelAt(button, 1, 1), Rgb(kRed));
    EXPECT_EQ(PixelAt(button, 10, 10), Rgb(GetSysColor(COLOR_BTNFACE)));
    InvalidateRect(button, nullptr, TRUE);
    Pump();
    EXPECT_EQ(draws, 2); // every paint asks again
}

TEST_F(Painting, HiddenWindowsAndTheirChildrenAreNotPainted) {
    HWND top = Top(0, 0, 100, 100);
    // The final 0 creates the child without WS_VISIBLE. The window inside it has its own visible
    // style and is still unseen, because its parent is hidden.
    HWND hidden = MakeChild(top, 0, 0, 50, 50, 0, kClass, 0);
    HWND inside = MakeChild(hidden, 0, 0, 10, 10);
    Pump();
    Log().clear();
    InvalidateRect(hidden, nullptr, TRUE);
    InvalidateRect(inside, nullptr, TRUE);
    Pump();
    EXPECT_EQ(PaintOrder(), std::vector<HWND>{});
    EXPECT_TRUE(GetUpdateRect(hidden, nullptr, FALSE)); // invalidated, just not painted
    ShowWindow(hidden, SW_SHOW);
    Pump();
    // The log was not cleared after the empty check, so this also proves that neither window
    // painted before ShowWindow.
    EXPECT_EQ(PaintOrder(), (std::vector<HWND>{hidden, inside}));
}

TEST_F(Painting, HidingAChildRepaintsWhatWasUnderIt) {
    HWND top = Top(0, 0, 100, 100);
    HWND child = MakeChild(top, 10, 10, 20, 20);
    PaintSolid(top, kBlue);
    PaintSolid(child, kGreen);
    Pump();
    // In the parent's coordinates; the child covers 10 to 30 both ways. PixelAt on the parent
    // reads what is visible there, including a child on top.
    const POINT inChild{15, 15};
    EXPECT_EQ(PixelAt(top, inChild.x, inChild.y), Rgb(kGreen));
    ShowWindow(child, SW_HIDE);
    Pump();
    EXPECT_EQ(PixelAt(top, inChild.x, inChild.y), Rgb(kBlue));
}

} // namespace
