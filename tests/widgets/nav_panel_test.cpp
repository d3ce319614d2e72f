// The navigation pad inside a parent that routes clicks the way the panel view does.
#include "tests/widgets/widget_fixture.h"

#include "res/nalvweb_resources.h"
#include "res/resource.h"
#include "tests/support/gdi_live_objects.h"
#include "widgets/button_event_sink.h"
#include "widgets/nav_panel.h"

#include <utility>

namespace {

constexpr UINT kPadId = 5060;
const CRect kPadRect(20, 20, 208, 132); // 188 x 112 in the parent

struct Key {
    UINT id;
    const char* tip;
    RECT dest;   // pad pixels
    RECT source; // strip units
};
// KeyOf turns an identifier into an index, so the rows stay in identifier order with no gaps. A
// strip unit is four pixels: Up is 17 x 7 units in the strip and 68 x 28 pixels on the pad.
// Changing one rectangle means changing the other.
const Key kKeys[] = {
    {5061, "Close", {162, 10, 178, 26}, {125, 16, 129, 20}},
    {5062, "Up", {60, 8, 128, 36}, {136, 16, 153, 23}},
    {5063, "Left", {4, 36, 60, 76}, {149, 6, 163, 16}},
    {5064, "Down", {60, 76, 128, 104}, {153, 16, 170, 23}},
    {5065, "Right", {128, 36, 184, 76}, {118, 6, 132, 16}},
    {5066, "Enter", {60, 36, 128, 76}, {132, 6, 149, 16}},
};
// Accepts 5061 to 5066 only and does no range check; 5066 gives index 5, the Enter row.
const Key& KeyOf(UINT id) {
    return kKeys[id - 5061];
}

using Events = std::vector<std::pair<UINT, int>>;

// Stands in for the panel view: its click routing records what reaches it.
class CRoutingView : public CWnd, public CButtonEventSink {
public:
    // Pairs of identifier and event kind in order of arrival, where kind 2 is a press and kind 3 a
    // release.
    Events events;
    void OnButtonEvent(UINT nID, int nKind) override { events.emplace_back(nID, nKind); }
};

// Notes what the pad answered to WM_CREATE and how many of its keys existed by then.
class CNavProbe : public CNavPanel {
public:
    // Starts at 0 so that a -1 found later can only come from the handling of WM_CREATE.
    LRESULT createResult = 0;
    // Stays -1 if WM_CREATE never came through, which keeps that case apart from a pad that made
    // no keys.
    int keysAfterCreate = -1;

protected:
    // The base class runs first, so the keys are counted after its creation code. Counting later
    // would not work for a failed creation: once WM_CREATE has returned -1, the system destroys
    // the window together with its children.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const LRESULT result = CNavPanel::WindowProc(message, wParam, lParam);
        if (message == WM_CREATE) {
            createResult = result;
            keysAfterCreate = 0;
            for (const Key& key : kKeys)
                keysAfterCreate += ::GetDlgItem(m_hWnd, static_cast<int>(key.id)) != nullptr;
        }
        return result;
    }
};

CPoint CentreOf(const RECT& rect) {
    return CRect(rect).CenterPoint();
}

// The control module's strips and the pad's tooltip strings, without the pad's background.
HINSTANCE ModuleWithoutBackground() {
    // Built once and kept until the program ends, because the table below points into this vector.
    // An entry holds only the address and size of the data, not a copy of the bytes.
    static const std::vector<ResourceEntry> entries = [] {
        std::vector<ResourceEntry> made;
        const auto copy = [&made](WORD type, WORD id) {
            DWORD size = 0;
            const void* data = FindResourceData(NalvwebResourceInstance(), type, id, &size);
            if (data != nullptr)
                made.push_back(ResourceEntry{type, id, data, size});
        };
        // Both loops rely on the identifiers between their two end constants being consecutive.
        for (WORD id = IDB_STRIP_DISABLED; id <= IDB_STRIP_NORMAL; ++id)
            copy(RT_BITMAP, id);
        for (WORD id = IDS_TIP_CLOSE; id <= IDS_TIP_ENTER; ++id)
            copy(RT_STRING, id);
        return made;
    }();
    static const ResourceTable table{"NAVTEST.DLL", entries.data(), entries.size()};
    // Registered on the first call only; later calls return the same handle.
    static const HINSTANCE instance = RegisterModuleResources(&table);
    return instance;
}

class NavPanelTest : public WidgetTest {
protected:
    // The view is a child of the fixture's frame, so the base set-up has to come first, and
    // TearDown goes in the reverse order.
    void SetUp() override {
        WidgetTest::SetUp();
        ASSERT_TRUE(
            m_view.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 400, 300), &m_frame, 1));
        Pump();
    }
    void TearDown() override {
        m_view.DestroyWindow();
        WidgetTest::TearDown();
    }
    // As the panel view makes it.
    BOOL MakePad(CNavPanel& pad, CWnd* pParent = nullptr) {
        // Without an explicit parent the pad goes into the routing view. The rectangle is in the
        // parent's client coordinates.
        const BOOL made = pad.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, kPadRect,
                                     pParent != nullptr ? pParent : &m_view, kPadId);
        Pump();
        return made;
    }
    // Returns null both when no child has the identifier and when the child is not a CSkinButton,
    // so one null check in a test covers both.
    static CSkinButton* KeyButton(CNavPanel& pad, UINT id) {
        return dynamic_cast<CSkinButton*>(pad.GetDlgItem(static_cast<int>(id)));
    }

    CRoutingView m_view;
};

} // namespace

TEST_F(NavPanelTest, EveryKeyHandsItsPressAndReleaseToTheParentsRouting) {
    CNavPanel pad;
    ASSERT_TRUE(MakePad(pad));
    for (const Key& key : kKeys) {
        SCOPED_TRACE(key.tip);
        // Emptied for each key, so the exact comparisons below also catch an extra event or one
        // from the wrong key.
        m_view.events.clear();
        const CPoint centre = CentreOf(key.dest);
        MoveTo(pad.m_hWnd, centre.x, centre.y);
        Press(pad.m_hWnd, centre.x, centre.y);
        EXPECT_EQ(m_view.events, (Events{{key.id, 2}}));
        Release(pad.m_hWnd, centre.x, centre.y);
        EXPECT_EQ(m_view.events, (Events{{key.id, 2}, {key.id, 3}}));
        // This point lies beyond the 400 x 300 view, so the pointer is off the pad before the next
        // key's turn.
        MoveTo(m_frame.m_hWnd, 500, 300);
    }
}

TEST_F(NavPanelTest, SixEnabledKeysWithFacesTheSizeOfTheirWindows) {
    CNavPanel pad;
    ASSERT_TRUE(MakePad(pad));
    for (const Key& key : kKeys) {
        SCOPED_TRACE(key.tip);
        CSkinButton* button = KeyButton(pad, key.id);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->m_bEnabled);
        EXPECT_EQ(button->m_nState, 1);
        EXPECT_TRUE(button->IsWindowVisible());
        CRect window;
        button->GetWindowRect(&window);
        // GetWindowRect gives screen coordinates, while the table holds pad pixels; both corners
        // are converted.
        pad.ScreenToClient(&window);
        EXPECT_EQ(window, CRect(key.dest));
        // All four faces are measured, since a wrong size in one of them would show only in its
        // own state.
        for (HBITMAP face : {button->m_hFaceNormal, button->m_hFacePressed, button->m_hFaceHover,
                             button->m_hFaceDisabled}) {
            const BitmapPixels pixels = BitmapPixels::Of(face);
            EXPECT_EQ(pixels.width, window.Width());
            EXPECT_EQ(pixels.height, window.Height());
        }
    }
    const CSkinButton* close = KeyButton(pad, 5061);
    ASSERT_NE(close, nullptr);
    // The Close key is 4 x 4 units, which at four pixels a unit makes 16 x 16.
    EXPECT_EQ(close->m_nFaceWidth, 16);
    EXPECT_EQ(close->m_nFaceHeight, 16);
}

// The pad shows its background picture, and over it each key's normal face pixel for pixel.
TEST_F(NavPanelTest, ShowsTheBackgroundWithTheNormalFaces) {
    CNavPanel pad;
    ASSERT_TRUE(MakePad(pad));
    const BitmapPixels background = BitmapPixels::OfResource(IDB_NAV_BACKGROUND);
    const BitmapPixels normal = BitmapPixels::OfResource(IDB_STRIP_NORMAL);
    ASSERT_EQ(background.width, 188);
    ASSERT_EQ(background.height, 112);
    // Mismatches are summed, so a wrong picture gives one failure with a count instead of up to
    // 21056 separate ones.
    int backgroundMismatches = 0;
    for (int y = 0; y < 112; ++y) {
        for (int x = 0; x < 188; ++x) {
            bool onKey = false;
            // PtInRect leaves out the right and bottom edges, so neighbouring keys share no pixel:
            // at y = 50, x = 128 belongs to Right and not to Enter.
            for (const Key& key : kKeys)
                onKey = onKey || CRect(key.dest).PtInRect(CPoint(x, y));
            if (!onKey)
                backgroundMismatches += Pixel(pad.m_hWnd, x, y) != background.At(x, y);
        }
    }
    EXPECT_EQ(backgroundMismatches, 0);
    for (const Key& key : kKeys) {
        SCOPED_TRACE(key.tip);
        EXPECT_TRUE(ShowsBitmapRect(pad.m_hWnd, key.dest.left, key.dest.top, normal,
                                    StripPixelsOf(key.source)));
    }
}

// Hovering lights a key and, after the rest time, shows its tooltip: the tips of Up and Enter
// have the same margin around their own texts.
TEST_F(NavPanelTest, HoveringShowsTheHoverFaceAndTheKeysTooltip) {
    CNavPanel pad;
    ASSERT_TRUE(MakePad(pad));
    const BitmapPixels normal = BitmapPixels::OfResource(IDB_STRIP_NORMAL);
    const BitmapPixels hover = BitmapPixels::OfResource(IDB_STRIP_HOVER);
    const Key& up = KeyOf(5062);
    const Key& enter = KeyOf(5066);
    const HWND upTip = KeyButton(pad, up.id)->m_toolTip.m_hWnd;
    const HWND enterTip = KeyButton(pad, enter.id)->m_toolTip.m_hWnd;
    ASSERT_NE(upTip, nullptr);
    ASSERT_NE(enterTip, nullptr);

    // The hover face is compared before the rest time has passed, so the tip is not yet due.
    MoveTo(pad.m_hWnd, up.dest.left + 4, up.dest.top + 4);
    EXPECT_TRUE(
        ShowsBitmapRect(pad.m_hWnd, up.dest.left, up.dest.top, hover, StripPixelsOf(up.source)));
    PumpFor(kTipRestMs);
    ASSERT_TRUE(IsWindowVisible(upTip));
    // What is left of the tip's width beyond its text. Enter must give the same remainder further
    // down, which a fixed tip width could not do for two texts of different widths.
    const int margin = WidthOf(upTip) - TextWidth("Up");
    EXPECT_GT(margin, 0);

    const CPoint centre = CentreOf(enter.dest);
    // Moving straight to another key must hide the first tip without any wait; only the new tip
    // needs the rest time.
    MoveTo(pad.m_hWnd, centre.x, centre.y);
    EXPECT_FALSE(IsWindowVisible(upTip));
    PumpFor(kTipRestMs);
    ASSERT_TRUE(IsWindowVisible(enterTip));
    EXPECT_EQ(WidthOf(enterTip) - TextWidth("Enter"), margin);

    MoveTo(m_frame.m_hWnd, 500, 300);
    EXPECT_FALSE(IsWindowVisible(enterTip));
    // Both keys must be back to their normal faces, Up since the pointer moved on to Enter and
    // Enter since it left the pad.
    for (const Key& key : {up, enter})
        EXPECT_TRUE(ShowsBitmapRect(pad.m_hWnd, key.dest.left, key.dest.top, normal,
                                    StripPixelsOf(key.source)));
}

TEST_F(NavPanelTest, WithoutItsBackgroundTheCreationFailsAfterTheKeysWereMade) {
    const HINSTANCE module = ModuleWithoutBackground();
    ASSERT_NE(module, nullptr);
    AFX_MODULE_STATE withoutBackground{"NAVTEST.DLL", nullptr, module};
    // Taken after the module is registered, so that only what the failed creation leaves behind
    // can change the count.
    const size_t objectsBefore = GdiLiveObjectCount();
    {
        // The substitute module is current only inside this block. The pad is declared after the
        // switch and therefore destroyed before the previous state returns.
        AFX_MANAGE_STATE(&withoutBackground);
        CNavProbe pad;
        EXPECT_FALSE(MakePad(pad));
        EXPECT_EQ(pad.m_hWnd, nullptr);
        EXPECT_EQ(pad.createResult, -1);
        // Six keys next to a result of -1 show that the missing background is noticed only after
        // the keys exist, so their faces have to be cleaned up as well.
        EXPECT_EQ(pad.keysAfterCreate, 6);
    }
    EXPECT_EQ(::GetDlgItem(m_view.m_hWnd, kPadId), nullptr);
    EXPECT_EQ(GdiLiveObjectCount(), objectsBefore) << "the faces went with the keys";
}

TEST_F(NavPanelTest, DestroyingTheWindowDeletesTheBackgroundAndEveryFace) {
    const size_t objectsBefore = GdiLiveObjectCount();
    CNavPanel pad;
    ASSERT_TRUE(MakePad(pad));
    // One background and four faces for each of the six keys, 25 objects in all.
    EXPECT_EQ(GdiLiveObjectCount(), objectsBefore + 1 + 6 * 4);
    // The pad object is still alive at the next check, so the deletion must come from destroying
    // the window and not from a destructor.
    pad.DestroyWindow();
    EXPECT_EQ(GdiLiveObjectCount(), objectsBefore);
}

TEST_F(NavPanelTest, AParentWithoutRoutingHearsNothing) {
    CNavPanel pad;
    // The frame takes the routing view's place as parent, so nothing may arrive in the view's
    // list.
    ASSERT_TRUE(MakePad(pad, &m_frame));
    const CPoint centre = CentreOf(KeyOf(5066).dest);
    MoveTo(pad.m_hWnd, centre.x, centre.y);
    Press(pad.m_hWnd, centre.x, centre.y);
    Release(pad.m_hWnd, centre.x, centre.y);
    // State 3 is what a click leaves while the pointer stays on the key. It shows that the pointer
    // did reach the key, so the empty list is not the result of a miss.
    EXPECT_EQ(KeyButton(pad, 5066)->m_nState, 3);
    EXPECT_TRUE(m_view.events.empty());
}
