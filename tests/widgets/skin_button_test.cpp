// The skin button under real pointer input: its state table, the faces it shows, and the
// events it reports.
#include "tests/widgets/widget_fixture.h"

#include "res/resource.h"

namespace {

// The Right key of the navigation pad: a 56 x 40 face from units (118, 6, 132, 16).
constexpr RECT kDest{100, 100, 156, 140};
constexpr RECT kSourceUnits{118, 6, 132, 16};
constexpr UINT kId = 5065;
// Two points on the button, more than a double click's box apart, near its bottom so that a
// tooltip (which shows below the pointer) never covers it.
constexpr POINT kFirst{10, 30};
constexpr POINT kSecond{40, 36};

enum class Start { Normal, Hover, Pressed, Disabled };
enum class Event { MoveOver, MoveOverInactive, Down, Up, Leave };

const char* NameOf(Start start) {
    switch (start) {
    case Start::Normal:
        return "Normal";
    case Start::Hover:
        return "Hover";
    case Start::Pressed:
        return "Pressed";
    case Start::Disabled:
        return "Disabled";
    }
    return "?";
}

const char* NameOf(Event event) {
    switch (event) {
    case Event::MoveOver:
        return "move over";
    case Event::MoveOverInactive:
        return "move over, no active window";
    case Event::Down:
        return "left down";
    case Event::Up:
        return "left up";
    case Event::Leave:
        return "leave";
    }
    return "?";
}

int StateOf(Start start) {
    switch (start) {
    case Start::Normal:
        return 1;
    case Start::Hover:
        return 3;
    case Start::Pressed:
        return 2;
    case Start::Disabled:
        return 4;
    }
    return 0;
}

class SkinButtonTest : public WidgetTest {
protected:
    void MakeProbe(CProbeButton& button, CallbackLog* log) {
        MakeButton(button, kDest, kSourceUnits, kId, IDS_TIP_RIGHT, log);
    }
    void Away() { MoveTo(m_frame.m_hWnd, 400, 300); }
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
        {Start::Normal, Event::MoveOver, 3, 0, true, true, false},
        {Start::Hover, Event::MoveOver, 3, 0, false, true, false},
        {Start::Pressed, Event::MoveOver, 2, 0, false, true, true},
        {Start::Disabled, Event::MoveOver, 4, 0, false, false, false},

        {Start::Normal, Event::MoveOverInactive, 1, 0, false, false, false},
        {Start::Hover, Event::MoveOverInactive, 3, 0, false, false, false},
        {Start::Pressed, Event::MoveOverInactive, 2, 0, false, false, true},
        {Start::Disabled, Event::MoveOverInactive, 4, 0, false, false, false},

        // A press needs no move before it; on a pressed or disabled button it is ignored
        // without default processing, so the mouse is not captured.
        {Start::Normal, Event::Down, 2, 2, true, false, true},
        {Start::Hover, Event::Down, 2, 2, true, false, true},
        {Start::Pressed, Event::Down, 2, 0, false, false, true},
        {Start::Disabled, Event::Down, 4, 0, false, false, false},

        {Start::Normal, Event::Up, 1, 0, false, false, false},
        {Start::Hover, Event::Up, 3, 0, false, false, false},
        {Start::Pressed, Event::Up, 3, 3, true, false, false},
        {Start::Disabled, Event::Up, 4, 0, false, false, false},

        // The pointer leaves (for Pressed with the mouse still captured).
        {Start::Normal, Event::Leave, 1, 0, true, false, false},
        {Start::Hover, Event::Leave, 1, 0, true, false, false},
        {Start::Pressed, Event::Leave, 1, 0, true, false, true},
        {Start::Disabled, Event::Leave, 4, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << NameOf(c.start) << ", " << NameOf(c.event));
        CallbackLog log;
        CProbeButton button;
        MakeProbe(button, &log);
        const HWND hWnd = button.m_hWnd;

        Away();
        if (c.start != Start::Normal)
            MoveTo(hWnd, kFirst.x, kFirst.y);
        if (c.start == Start::Pressed)
            Press(hWnd, kFirst.x, kFirst.y);
        if (c.start == Start::Disabled)
            button.EnableButton(FALSE);
        Pump();
        ASSERT_EQ(button.m_nState, StateOf(c.start));
        // Only what the event itself asks for is to be seen below.
        TRACKMOUSEEVENT cancel{sizeof cancel, TME_LEAVE | TME_CANCEL, hWnd, 0};
        _TrackMouseEvent(&cancel);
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
        Release(m_frame.m_hWnd, 400, 300);
        DisplaySetFocus(m_frame.m_hWnd);
        button.DestroyWindow();
        Pump();
    }
}

TEST_F(SkinButtonTest, AClickReportsPressThenReleaseAndLeavingEndsTheHover) {
    CallbackLog log;
    CProbeButton button;
    MakeProbe(button, &log);
    const HWND hWnd = button.m_hWnd;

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
    MakeProbe(button, &log);
    const HWND hWnd = button.m_hWnd;
    // No move onto the button first, and no leave on the way out: the release reports kind 3
    // wherever the pointer is.
    Press(hWnd, kFirst.x, kFirst.y);
    TRACKMOUSEEVENT cancel{sizeof cancel, TME_LEAVE | TME_CANCEL, hWnd, 0};
    _TrackMouseEvent(&cancel);
    Release(m_frame.m_hWnd, 400, 300);
    EXPECT_EQ(log.calls, (std::vector{log.Expect(kId, 2), log.Expect(kId, 3)}));
    EXPECT_EQ(button.m_nState, 3);
}

TEST_F(SkinButtonTest, ALeaveWhilePressedEndsThePressAndTheReleaseReportsNothing) {
    CallbackLog log;
    CProbeButton button;
    MakeProbe(button, &log);
    const HWND hWnd = button.m_hWnd;
    MoveTo(hWnd, kFirst.x, kFirst.y);
    Press(hWnd, kFirst.x, kFirst.y);
    Away(); // the mouse stays captured, and the leave it asked for arrives
    EXPECT_EQ(button.m_nState, 1);
    EXPECT_EQ(GetCapture(), hWnd);
    Release(m_frame.m_hWnd, 400, 300);
    EXPECT_EQ(log.calls, std::vector{log.Expect(kId, 2)});
    EXPECT_EQ(button.m_nState, 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SkinButtonTest, ADoubleClickReportsOnePressAndOneRelease) {
    CallbackLog log;
    CProbeButton button;
    MakeProbe(button, &log);
    const HWND hWnd = button.m_hWnd;
    MoveTo(hWnd, kFirst.x, kFirst.y);
    Press(hWnd, kFirst.x, kFirst.y);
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
    MakeProbe(button, nullptr);
    const HWND hWnd = button.m_hWnd;
    MoveTo(hWnd, kFirst.x, kFirst.y);
    Press(hWnd, kFirst.x, kFirst.y); // no callback set: nothing to report to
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
    MakeProbe(button, nullptr);
    const HWND hWnd = button.m_hWnd;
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
    MoveTo(hWnd, kFirst.x, kFirst.y);
    Press(hWnd, kFirst.x, kFirst.y);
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
