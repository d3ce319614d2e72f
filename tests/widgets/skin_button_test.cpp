// The skin button under real pointer input: its state table, the faces it shows, and the
// events it reports.
#include "tests/widgets/widget_fixture.h"

#include "res/resource.h"
#include "tests/support/gdi_live_objects.h"

#include <iterator>

namespace {

// The Right key of the navigation pad: a 56 x 40 face from units (118, 6, 132, 16).
constexpr RECT kDest{100, 100, 156, 140};
constexpr RECT kSourceUnits{118, 6, 132, 16};
constexpr UINT kId = 5065;
// Two points on the button, more than a double click's box apart, near its bottom so that a
// tooltip (which shows below the pointer) never covers it.
constexpr POINT kFirst{10, 30};
constexpr POINT kSecond{40, 36};

// The state a case starts from: its name, and the state number the button then holds.
struct Start {
    const char* name;
    int state;
};
constexpr Start kNormal{"Normal", 1};
constexpr Start kHover{"Hover", 3};
constexpr Start kPressed{"Pressed", 2};
constexpr Start kDisabled{"Disabled", 4};

// The one input event a case then delivers, and the names it goes by in a failure's trace.
enum class Event { MoveOver, MoveOverInactive, Down, Up, Leave };
constexpr const char* kEventNames[] = {"move over", "move over, no active window", "left down",
                                       "left up", "leave"};
static_assert(std::size(kEventNames) == size_t(Event::Leave) + 1);

class SkinButtonTest : public WidgetTest {
protected:
    // Makes the Right key as the probe; its window.
    HWND MakeProbe(CProbeButton& button, CallbackLog* log) {
        MakeButton(button, kDest, kSourceUnits, kId, IDS_TIP_RIGHT, log);
        return button.m_hWnd;
    }
    // Moves the pointer onto the button and presses there.
    static void PressOn(HWND hWnd) {
        MoveTo(hWnd, kFirst.x, kFirst.y);
        Press(hWnd, kFirst.x, kFirst.y);
    }
    // Moves the pointer off the button, or releases the left button there.
    void Away() { MoveTo(m_frame.m_hWnd, 400, 300); }
    void ReleaseAway() { Release(m_frame.m_hWnd, 400, 300); }
    // Withdraws the button's request to hear of the pointer leaving.
    static void CancelLeaveTracking(HWND hWnd) {
        TRACKMOUSEEVENT cancel{sizeof cancel, TME_LEAVE | TME_CANCEL, hWnd, 0};
        _TrackMouseEvent(&cancel);
    }
};

} // namespace

// Every input event in every state: the state entered, whether the button repainted, what it
// reported, whether it asked to hear of the pointer leaving, and whether it holds the mouse
// (the standard button's default processing of a press captures it, of a release frees it).
TEST_F(SkinButtonTest, StateTable) {
    struct Case {
        Start start;
        Event event;
        int state;
        int reported; // event kind reported, 0 for none
        bool repaint;
        bool tracks;
        bool captured;
    };
    const Case cases[] = {
        {kNormal, Event::MoveOver, 3, 0, true, true, false},
        {kHover, Event::MoveOver, 3, 0, false, true, false},
        {kPressed, Event::MoveOver, 2, 0, false, true, true},
        {kDisabled, Event::MoveOver, 4, 0, false, false, false},

        {kNormal, Event::MoveOverInactive, 1, 0, false, false, false},
        {kHover, Event::MoveOverInactive, 3, 0, false, false, false},
        {kPressed, Event::MoveOverInactive, 2, 0, false, false, true},
        {kDisabled, Event::MoveOverInactive, 4, 0, false, false, false},

        // A press needs no move before it; on a pressed or disabled button it is ignored
        // without default processing, so the mouse is not captured.
        {kNormal, Event::Down, 2, 2, true, false, true},
        {kHover, Event::Down, 2, 2, true, false, true},
        {kPressed, Event::Down, 2, 0, false, false, true},
        {kDisabled, Event::Down, 4, 0, false, false, false},

        {kNormal, Event::Up, 1, 0, false, false, false},
        {kHover, Event::Up, 3, 0, false, false, false},
        {kPressed, Event::Up, 3, 3, true, false, false},
        {kDisabled, Event::Up, 4, 0, false, false, false},

        // The pointer leaves (for Pressed with the mouse still captured).
        {kNormal, Event::Leave, 1, 0, true, false, false},
        {kHover, Event::Leave, 1, 0, true, false, false},
        {kPressed, Event::Leave, 1, 0, true, false, true},
        {kDisabled, Event::Leave, 4, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.name << ", " << kEventNames[int(c.event)]);
        CallbackLog log;
        CProbeButton button;
        const HWND hWnd = MakeProbe(button, &log);

        Away();
        if (c.start.state != kNormal.state)
            MoveTo(hWnd, kFirst.x, kFirst.y);
        if (c.start.state == kPressed.state)
            Press(hWnd, kFirst.x, kFirst.y);
        if (c.start.state == kDisabled.state)
            button.EnableButton(FALSE);
        Pump();
        ASSERT_EQ(button.m_nState, c.start.state);
        // Only what the event itself asks for is to be seen below.
        CancelLeaveTracking(hWnd);
        log.calls.clear();
        button.draws = 0;

        switch (c.event) {
        case Event::MoveOver:
            MoveTo(hWnd, kSecond.x, kSecond.y);
            break;
        case Event::MoveOverInactive:
            DisplaySetFocus(nullptr);
            Pump();
            MoveTo(hWnd, kSecond.x, kSecond.y);
            break;
        case Event::Down:
            Press(hWnd, kSecond.x, kSecond.y);
            break;
        case Event::Up:
            Release(hWnd, kSecond.x, kSecond.y);
            break;
        case Event::Leave: {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hWnd, 0};
            _TrackMouseEvent(&track);
            Away();
            break;
        }
        }

        EXPECT_EQ(button.m_nState, c.state);
        EXPECT_EQ(button.m_bEnabled, c.state != 4);
        if (c.reported != 0)
            EXPECT_EQ(log.calls, std::vector{log.Expect(kId, c.reported)});
        else
            EXPECT_TRUE(log.calls.empty());
        EXPECT_EQ(button.draws > 0, c.repaint);
        EXPECT_EQ(GetCapture() == hWnd, c.captured);

        if (c.event != Event::Leave) {
            const int leavesBefore = button.CountOf(WM_MOUSELEAVE);
            Away();
            EXPECT_EQ(button.CountOf(WM_MOUSELEAVE) > leavesBefore, c.tracks);
        }
        ReleaseAway();
        DisplaySetFocus(m_frame.m_hWnd);
        button.DestroyWindow();
        Pump();
    }
}

TEST_F(SkinButtonTest, AClickReportsPressThenReleaseAndLeavingEndsTheHover) {
    CallbackLog log;
    CProbeButton button;
    const HWND hWnd = MakeProbe(button, &log);

    MoveTo(hWnd, kFirst.x, kFirst.y);
    EXPECT_EQ(button.m_nState, 3);
    EXPECT_TRUE(log.calls.empty());
    Press(hWnd, kFirst.x, kFirst.y);
    EXPECT_EQ(button.m_nState, 2);
    EXPECT_EQ(log.calls, std::vector{log.Expect(kId, 2)});
    Release(hWnd, kFirst.x, kFirst.y);
    EXPECT_EQ(button.m_nState, 3);
    EXPECT_EQ(log.calls, (std::vector{log.Expect(kId, 2), log.Expect(kId, 3)}));
    EXPECT_EQ(GetCapture(), nullptr);
    Away();
    EXPECT_EQ(button.m_nState, 1);
    EXPECT_EQ(log.calls.size(), 2u);
}

TEST_F(SkinButtonTest, AReleaseAwayFromThePressedButtonStillReports) {
    CallbackLog log;
    CProbeButton button;
    const HWND hWnd = MakeProbe(button, &log);
    // No move onto the button first, and no leave on the way out: the release reports kind 3
    // wherever the pointer is.
    Press(hWnd, kFirst.x, kFirst.y);
    CancelLeaveTracking(hWnd);
    ReleaseAway();
    EXPECT_EQ(log.calls, (std::vector{log.Expect(kId, 2), log.Expect(kId, 3)}));
    EXPECT_EQ(button.m_nState, 3);
}

TEST_F(SkinButtonTest, ALeaveWhilePressedEndsThePressAndTheReleaseReportsNothing) {
    CallbackLog log;
    CProbeButton button;
    const HWND hWnd = MakeProbe(button, &log);
    PressOn(hWnd);
    Away(); // the mouse stays captured, and the leave it asked for arrives
    EXPECT_EQ(button.m_nState, 1);
    EXPECT_EQ(GetCapture(), hWnd);
    ReleaseAway();
    EXPECT_EQ(log.calls, std::vector{log.Expect(kId, 2)});
    EXPECT_EQ(button.m_nState, 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SkinButtonTest, ADoubleClickReportsOnePressAndOneRelease) {
    CallbackLog log;
    CProbeButton button;
    const HWND hWnd = MakeProbe(button, &log);
    PressOn(hWnd);
    Release(hWnd, kFirst.x, kFirst.y);
    Press(hWnd, kFirst.x, kFirst.y);
    Release(hWnd, kFirst.x, kFirst.y);
    ASSERT_EQ(button.CountOf(WM_LBUTTONDBLCLK), 1) << "the second press is a double click";
    EXPECT_EQ(log.calls, (std::vector{log.Expect(kId, 2), log.Expect(kId, 3)}));
    EXPECT_EQ(button.m_nState, 3);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SkinButtonTest, EnablingMakesAnyStateNormalUntilTheNextMove) {
    CProbeButton button;
    const HWND hWnd = MakeProbe(button, nullptr);
    PressOn(hWnd); // no callback set: nothing to report to
    ASSERT_EQ(button.m_nState, 2);
    button.EnableButton(TRUE);
    EXPECT_EQ(button.m_nState, 1);
    Release(hWnd, kFirst.x, kFirst.y);
    EXPECT_EQ(button.m_nState, 1);
    MoveTo(hWnd, kSecond.x, kSecond.y);
    EXPECT_EQ(button.m_nState, 3);
}

// After each transition the frame buffer shows, pixel for pixel, the strip's rectangle for
// that state's face.
TEST_F(SkinButtonTest, ShowsTheFaceOfEachState) {
    const BitmapPixels normal = BitmapPixels::OfResource(IDB_STRIP_NORMAL);
    const BitmapPixels pressed = BitmapPixels::OfResource(IDB_STRIP_PRESSED);
    const BitmapPixels hover = BitmapPixels::OfResource(IDB_STRIP_HOVER);
    const BitmapPixels disabled = BitmapPixels::OfResource(IDB_STRIP_DISABLED);
    const RECT source = StripPixelsOf(kSourceUnits);
    int differing = 0;
    for (int y = source.top; y < source.bottom; ++y)
        for (int x = source.left; x < source.right; ++x)
            differing += normal.At(x, y) != hover.At(x, y);
    ASSERT_GT(differing, 0) << "the looks differ, so a wrong face shows";

    CProbeButton button;
    const HWND hWnd = MakeProbe(button, nullptr);
    EXPECT_TRUE(ShowsBitmapRect(hWnd, 0, 0, normal, source));
    MoveTo(hWnd, kFirst.x, kFirst.y);
    EXPECT_TRUE(ShowsBitmapRect(hWnd, 0, 0, hover, source));
    Press(hWnd, kFirst.x, kFirst.y);
    EXPECT_TRUE(ShowsBitmapRect(hWnd, 0, 0, pressed, source));
    Release(hWnd, kFirst.x, kFirst.y);
    EXPECT_TRUE(ShowsBitmapRect(hWnd, 0, 0, hover, source));
    Away();
    EXPECT_TRUE(ShowsBitmapRect(hWnd, 0, 0, normal, source));
    button.EnableButton(FALSE);
    Pump();
    EXPECT_TRUE(ShowsBitmapRect(hWnd, 0, 0, disabled, source));
    PressOn(hWnd);
    EXPECT_TRUE(ShowsBitmapRect(hWnd, 0, 0, disabled, source));
    Release(hWnd, kFirst.x, kFirst.y);
    button.EnableButton(TRUE);
    Pump();
    EXPECT_TRUE(ShowsBitmapRect(hWnd, 0, 0, normal, source));
}

TEST_F(SkinButtonTest, AButtonWithoutFacesDrawsNothingOverItsBackground) {
    CSkinButton button;
    ASSERT_TRUE(button.CreateButton("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, kDest, &m_frame, kId,
                                    nullptr, nullptr, 0, nullptr));
    Pump();
    // The standard button erases to its class brush; no face means nothing drawn over that.
    const DWORD background = PixelOf(GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Pixel(button.m_hWnd, 0, 0), background);
    EXPECT_EQ(Pixel(button.m_hWnd, 55, 39), background);
    MoveTo(button.m_hWnd, kFirst.x, kFirst.y);
    EXPECT_EQ(Pixel(button.m_hWnd, 0, 0), background);
}

TEST_F(SkinButtonTest, DestroyingTheWindowDeletesTheFacesThatWereCut) {
    const size_t objectsBefore = GdiLiveObjectCount();
    {
        CProbeButton button;
        MakeProbe(button, nullptr);
        EXPECT_EQ(GdiLiveObjectCount(), objectsBefore + 4);
        button.DestroyWindow();
        EXPECT_EQ(GdiLiveObjectCount(), objectsBefore);
    }
    {
        // Two faces never cut stay null and are passed over.
        CSkinButton button;
        const SIZE scale{4, 4};
        ASSERT_TRUE(button.CreateButton("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, kDest, &m_frame,
                                        kId, nullptr, nullptr, 0, nullptr));
        button.CutFace(IDB_STRIP_NORMAL, kSourceUnits, &scale, button.m_hFaceNormal);
        button.CutFace(IDB_STRIP_HOVER, kSourceUnits, &scale, button.m_hFaceHover);
        Pump();
        EXPECT_EQ(GdiLiveObjectCount(), objectsBefore + 2);
    } // the object goes first, its window with it
    EXPECT_EQ(GdiLiveObjectCount(), objectsBefore);
}
