// Cutting a button's face out of a state strip, and the scale pair of the button's creation.
#include "tests/widgets/widget_fixture.h"

#include "res/resource.h"
#include "tests/support/gdi_live_objects.h"

#include <optional>

namespace {

class CutFaceTest : public WidgetTest {};

} // namespace

TEST_F(CutFaceTest, CutsTheScaledRectangleOrLeavesTheFaceAlone) {
    struct Case {
        const char* name;
        UINT id;
        RECT source;
        // Empty means that CutFace gets a null pointer, which is a different input from a pair (0,
        // 0), although both leave the rectangle unscaled.
        std::optional<SIZE> scale;
        BOOL made;
        RECT pixels;   // where the face comes from in the strip, when made
        SIZE recorded; // m_nFaceWidth and m_nFaceHeight afterwards
    };
    // Negative sizes that no successful cut records, so a field that was never written can be
    // recognised.
    constexpr SIZE kUntouched{-7, -9};
    // Each edge is multiplied by the pair: (118, 6, 132, 16) times 4 gives (472, 24, 528, 64), a
    // face of 56 x 40. The strip is 692 x 104, and an edge may touch its limit: 173 x 4 = 692 is
    // accepted, 174 x 4 = 696 is not. A pair with just one zero or with a negative member is
    // refused.
    const Case cases[] = {
        {"Right key", 205, {118, 6, 132, 16}, SIZE{4, 4}, TRUE, {472, 24, 528, 64}, {56, 40}},
        {"Close key", 203, {125, 16, 129, 20}, SIZE{4, 4}, TRUE, {500, 64, 516, 80}, {16, 16}},
        {"to the strip's edges",
         202,
         {169, 0, 173, 26},
         SIZE{4, 4},
         TRUE,
         {676, 0, 692, 104},
         {16, 104}},
        {"no pair", 204, {0, 0, 40, 24}, std::nullopt, TRUE, {0, 0, 40, 24}, {40, 24}},
        {"pair (0, 0)", 204, {0, 0, 40, 24}, SIZE{0, 0}, TRUE, {0, 0, 40, 24}, {40, 24}},
        {"only the identifier's low 16 bits",
         0x10000 | 205,
         {0, 0, 10, 6},
         SIZE{4, 4},
         TRUE,
         {0, 0, 40, 24},
         {40, 24}},
        {"pair (0, 4)", 205, {0, 0, 10, 6}, SIZE{0, 4}, FALSE, {}, kUntouched},
        {"negative pair", 205, {0, 0, 10, 6}, SIZE{4, -1}, FALSE, {}, kUntouched},
        {"zero width", 205, {10, 0, 10, 6}, SIZE{4, 4}, FALSE, {}, kUntouched},
        {"zero height", 205, {0, 6, 10, 6}, SIZE{4, 4}, FALSE, {}, kUntouched},
        {"negative left", 205, {-1, 0, 10, 6}, SIZE{4, 4}, FALSE, {}, kUntouched},
        {"no such bitmap", 999, {0, 0, 10, 6}, SIZE{4, 4}, FALSE, {}, kUntouched},
        // Past the strip the recorded size has already changed.
        {"right edge past 692", 205, {170, 0, 174, 4}, SIZE{4, 4}, FALSE, {}, {16, 16}},
        {"bottom edge past 104", 205, {0, 24, 4, 27}, SIZE{4, 4}, FALSE, {}, {16, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cast drops the high bits, so 0x10000 | 205 is compared with strip 205.
        const BitmapPixels strip = BitmapPixels::OfResource(static_cast<WORD>(c.id));
        CSkinButton button;
        button.m_nFaceWidth = kUntouched.cx;
        button.m_nFaceHeight = kUntouched.cy;
        // A real bitmap instead of null, so a face left alone differs from one that was set to
        // null. While it exists, no new bitmap can have the same handle.
        const HBITMAP sentinel = CreateBitmap(1, 1, 1, 32, nullptr);
        HBITMAP face = sentinel;
        // Counted with the sentinel already made. One more object after a successful cut therefore
        // also means that CutFace did not delete the handle it replaced.
        const size_t objectsBefore = GdiLiveObjectCount();

        const BOOL made = button.CutFace(c.id, c.source, c.scale ? &*c.scale : nullptr, face);

        EXPECT_EQ(made, c.made);
        EXPECT_EQ(button.m_nFaceWidth, c.recorded.cx);
        EXPECT_EQ(button.m_nFaceHeight, c.recorded.cy);
        // The strip is released again on every path; only a made face remains.
        EXPECT_EQ(GdiLiveObjectCount(), objectsBefore + (made ? 1 : 0));
        if (!c.made) {
            EXPECT_EQ(face, sentinel);
        } else {
            ASSERT_NE(face, sentinel);
            const BitmapPixels cut = BitmapPixels::Of(face);
            const RECT& p = c.pixels;
            ASSERT_EQ(cut.width, p.right - p.left);
            ASSERT_EQ(cut.height, p.bottom - p.top);
            // The face's own origin corresponds to the scaled left and top corner: for the Right
            // key, (0, 0) is compared with (472, 24) in the strip.
            int differing = 0;
            for (int y = 0; y < cut.height; ++y)
                for (int x = 0; x < cut.width; ++x)
                    differing += cut.At(x, y) != strip.At(p.left + x, p.top + y);
            EXPECT_EQ(differing, 0);
            // The handle went into a local variable and not into one of the button's face fields,
            // so the test has to delete it.
            DeleteObject(face);
        }
        DeleteObject(sentinel);
    }
}

TEST_F(CutFaceTest, TheFaceIsInTheDisplaysFormat) {
    CSkinButton button;
    const SIZE scale{4, 4};
    HBITMAP face = nullptr;
    ASSERT_TRUE(button.CutFace(IDB_STRIP_NORMAL, RECT{0, 0, 10, 6}, &scale, face));
    BITMAP info{};
    // GetObjectA returns 0 on failure, and the zeroed structure would then say nothing about the
    // face.
    ASSERT_NE(GetObjectA(face, sizeof info, &info), 0);
    EXPECT_EQ(info.bmBitsPixel, 32) << "not the resource file's 24 bits";
    EXPECT_EQ(info.bmPlanes, 1);
    DeleteObject(face);
}

TEST_F(CutFaceTest, CreationScalesTheRectangleByAUsablePair) {
    struct Case {
        const char* name;
        std::optional<SIZE> scale;
        RECT rect;
        BOOL created;
        RECT window; // in the parent's client coordinates
    };
    // Unequal factors reveal swapped axes: with (2, 3), left and right become 2 and 10, top and
    // bottom 3 and 15.
    const Case cases[] = {
        {"pair (2, 3)", SIZE{2, 3}, {1, 1, 5, 5}, TRUE, {2, 3, 10, 15}},
        {"pair (0, 0)", SIZE{0, 0}, {1, 1, 5, 5}, TRUE, {1, 1, 5, 5}},
        {"no pair", std::nullopt, {1, 1, 5, 5}, TRUE, {1, 1, 5, 5}},
        {"pair (0, 1)", SIZE{0, 1}, {1, 1, 5, 5}, FALSE, {}},
        {"pair (2, -3)", SIZE{2, -3}, {1, 1, 5, 5}, FALSE, {}},
    };
    constexpr UINT kId = 77;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSkinButton button;
        const HBITMAP sentinel = CreateBitmap(1, 1, 1, 32, nullptr);
        // Planted before creation to tell the outcomes apart: a successful call leaves null here,
        // a refused one leaves this handle.
        button.m_hFaceNormal = sentinel;
        const BOOL created =
            button.CreateButton("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, c.rect, &m_frame, kId,
                                c.scale ? &*c.scale : nullptr, &CallbackLog::Record, 42, nullptr);
        EXPECT_EQ(created, c.created);
        if (c.created) {
            EXPECT_EQ(button.m_hFaceNormal, nullptr) << "creation resets the faces";
            EXPECT_EQ(button.m_nCallbackValue, 42);
            RECT window;
            GetWindowRect(button.m_hWnd, &window);
            m_frame.ScreenToClient(&window);
            EXPECT_EQ(CRect(window), CRect(c.window));
            EXPECT_EQ(GetDlgItem(m_frame.m_hWnd, kId), button.m_hWnd);
        } else {
            EXPECT_EQ(button.m_hWnd, nullptr);
            EXPECT_EQ(GetDlgItem(m_frame.m_hWnd, kId), nullptr);
            EXPECT_EQ(button.m_hFaceNormal, sentinel) << "nothing changes";
            // The call passed 42 and a callback, so finding neither here shows that a refused pair
            // stores nothing in the button.
            EXPECT_EQ(button.m_nCallbackValue, 0);
            EXPECT_EQ(button.m_pfnCallback, nullptr);
        }
        // The frame outlives the round and every case uses the same identifier, so a button left
        // behind would be found by the next case's GetDlgItem.
        button.DestroyWindow();
        DeleteObject(sentinel);
    }
}
