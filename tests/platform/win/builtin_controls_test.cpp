/*
 * Draws the built-in controls on the display and judges them by their pixels: where the text lies,
 * how dark it is, and when it is painted again. Make builds a control in a fresh top-level window
 * and pumps messages so that it is painted, then InkIn measures what differs from the face colour.
 * The last test asks for the registered classes directly and draws nothing.
 */
#include "win_test_support.h"

#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/tooltip.h"
#include "platform/win/window_class.h"

#include <algorithm>

using namespace wintest;

namespace {

// What a control's text left on the display: the box of every pixel that is not the face
// colour, and the darkest of them (0 black ... 255 white), which tells the text colour apart
// from the antialiased rim of the glyphs.
struct Ink {
    int pixels = 0;
    // Starts inside out, so the first pixel found sets all four edges. Right and bottom lie one
    // past the last pixel.
    RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    int darkest = 255;
};

// Scans an area in the control's own coordinates. With no ink at all, the box stays inside out, so
// callers look at pixels first.
Ink InkIn(HWND hwnd, RECT area) {
    const DWORD face = Rgb(GetSysColor(COLOR_BTNFACE));
    Ink ink;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const DWORD p = PixelAt(hwnd, x, y);
            if (p == face)
                continue;
            ++ink.pixels;
            ink.box =
                RECT{std::min<LONG>(ink.box.left, x), std::min<LONG>(ink.box.top, y),
                     std::max<LONG>(ink.box.right, x + 1), std::max<LONG>(ink.box.bottom, y + 1)};
            // The mean of the three channels: 0x808080 gives 384 / 3 = 128.
            const int level = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
            ink.darkest = std::min(ink.darkest, level / 3);
        }
    }
    return ink;
}

constexpr int kGray = 128; // COLOR_GRAYTEXT's level; COLOR_BTNTEXT is black
constexpr int kWidth = 80;
constexpr int kHeight = 24;

class BuiltinControls : public WinTest {
protected:
    // Replaces m_top without destroying the previous window, so each caller that makes several
    // controls destroys m_top, and the control with it, before the next call.
    HWND Make(const char* cls, DWORD style, const char* text) {
        m_top = Top(0, 0, 200, 100, kWhiteClass);
        HWND control =
            CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, 10, kWidth, kHeight,
                            m_top, reinterpret_cast<HMENU>(1), nullptr, nullptr);
        // Lets the control paint before anyone reads its pixels.
        Pump();
        return control;
    }

    HWND m_top = nullptr;
};

// The inside of a push button's edges, where only its text is drawn.
const RECT kButtonFace{3, 3, kWidth - 3, kHeight - 3};
// Static controls are measured whole, as they have no edges that would count as ink.
const RECT kWhole{0, 0, kWidth, kHeight};

// Each row draws the same text and checks its side gaps against the style and its darkness against
// the enabled state.
TEST_F(BuiltinControls, TextIsPlacedByStyleAndColouredByEnabledState) {
    enum class Place { Left, Centre, Right, Nowhere };
    struct Case {
        const char* cls;
        DWORD style;
        bool enabled;
        Place place;
    };
    const Case cases[] = {
        {"STATIC", SS_LEFT, true, Place::Left},
        {"STATIC", SS_CENTER, true, Place::Centre},
        {"STATIC", SS_RIGHT, true, Place::Right},
        {"STATIC", SS_LEFT, false, Place::Left},
        {"STATIC", SS_ICON, true, Place::Nowhere}, // no icon to draw, and no text either
        {"BUTTON", BS_PUSHBUTTON, true, Place::Centre},
        {"BUTTON", BS_PUSHBUTTON, false, Place::Centre},
        {"BUTTON", BS_DEFPUSHBUTTON, true, Place::Centre},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " style " + std::to_string(c.style) +
                     (c.enabled ? " enabled" : " disabled"));
        HWND control = Make(c.cls, c.style | (c.enabled ? 0 : WS_DISABLED), "HHH");
        ASSERT_NE(control, nullptr);
        const bool button = std::string(c.cls) == "BUTTON";
        const Ink ink = InkIn(control, button ? kButtonFace : kWhole);
        if (c.place == Place::Nowhere) {
            EXPECT_EQ(ink.pixels, 0);
            continue;
        }
        // Rules out a blank or nearly blank control, for which the gaps below would mean nothing.
        ASSERT_GT(ink.pixels, 10);
        // Enabled text must get darker than 64, disabled text no darker than 120. The antialiased
        // rim only adds lighter pixels, so the darkest one tells the two apart.
        if (c.enabled)
            EXPECT_LT(ink.darkest, kGray / 2);
        else
            EXPECT_GE(ink.darkest, kGray - 8);
        const int leftGap = ink.box.left;
        // The box's right edge is exclusive, so a box ending at 78 leaves a gap of 2.
        const int rightGap = kWidth - ink.box.right;
        switch (c.place) {
        case Place::Left:
            EXPECT_LE(leftGap, 2);
            break;
        case Place::Right:
            EXPECT_LE(rightGap, 2);
            break;
        default:
            EXPECT_LE(std::abs(leftGap - rightGap), 2);
            // Equal gaps alone would also fit text filling the whole width; this demands real
            // space on both sides.
            EXPECT_GT(leftGap, 10);
            break;
        }
        if (button) // a push button also centres its text from top to bottom
            EXPECT_LE(std::abs(ink.box.top - (kHeight - ink.box.bottom)), 2);
        else
            EXPECT_LE(ink.box.top, 4);
        DestroyWindow(m_top);
    }
}

// Both controls show their text and their enabled state, so changing either repaints them.
TEST_F(BuiltinControls, EnablingAndNewTextRepaint) {
    for (const char* cls : {"STATIC", "BUTTON"}) {
        SCOPED_TRACE(cls);
        // Style 0 is SS_LEFT for a static control and BS_PUSHBUTTON for a button, so one call
        // serves both.
        HWND control = Make(cls, 0, "");
        const RECT area = std::string(cls) == "BUTTON" ? kButtonFace : kWhole;
        EXPECT_EQ(InkIn(control, area).pixels, 0);

        EXPECT_EQ(SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("HHH")), TRUE);
        // Checked before pumping, while the repaint is still pending; the pixels are read after
        // it.
        EXPECT_TRUE(GetUpdateRect(control, nullptr, FALSE));
        Pump();
        char text[8];
        EXPECT_EQ(GetWindowTextA(control, text, sizeof text), 3);
        EXPECT_LT(InkIn(control, area).darkest, kGray / 2);

        EnableWindow(control, FALSE);
        EXPECT_TRUE(GetUpdateRect(control, nullptr, FALSE));
        Pump();
        EXPECT_GE(InkIn(control, area).darkest, kGray - 8);

        EnableWindow(control, TRUE);
        EXPECT_TRUE(GetUpdateRect(control, nullptr, FALSE));
        Pump();
        EXPECT_LT(InkIn(control, area).darkest, kGray / 2);

        // Other messages go on to the default handling and do not repaint.
        EXPECT_EQ(SendMessageA(control, WM_GETTEXTLENGTH, 0, 0), 3);
        // The earlier Pump cleared the update area, so anything found here would come from the
        // length query.
        EXPECT_FALSE(GetUpdateRect(control, nullptr, FALSE));
        DestroyWindow(m_top);
    }
}

// Compares the text box before, during and after a press; the equal pixel count shows that the
// text was moved and not clipped or drawn differently.
TEST_F(BuiltinControls, PressedButtonSinksItsTextByOnePixel) {
    HWND button = Make("BUTTON", BS_PUSHBUTTON, "HHH");
    const Ink up = InkIn(button, kButtonFace);
    DisplayMouseDown(ScreenPoint(button, 5, 5));
    Pump();
    const Ink down = InkIn(button, kButtonFace);
    EXPECT_EQ(down.box.left, up.box.left + 1);
    EXPECT_EQ(down.box.top, up.box.top + 1);
    EXPECT_EQ(down.pixels, up.pixels);
    DisplayMouseUp(ScreenPoint(button, 5, 5));
    Pump();
    EXPECT_EQ(InkIn(button, kButtonFace).box.left, up.box.left);
}

TEST_F(BuiltinControls, ClassesDescribeTheirStylesAndBackground) {
    struct Case {
        const char* name;
        UINT style;
        int background;
    };
    const Case cases[] = {
        {"button", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS, COLOR_BTNFACE},
        {"Static", CS_GLOBALCLASS, COLOR_BTNFACE},
        {TOOLTIPS_CLASSA, CS_GLOBALCLASS | CS_OVERLAY, COLOR_INFOBK},
        {WC_DIALOG, CS_GLOBALCLASS, COLOR_BTNFACE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WNDCLASSA info{};
        ASSERT_TRUE(GetClassInfoA(nullptr, c.name, &info));
        EXPECT_EQ(info.style, c.style);
        EXPECT_NE(info.lpfnWndProc, nullptr);
        // A class background given as a system colour is stored as its index plus one, so that
        // index 0 cannot be mistaken for no brush.
        EXPECT_EQ(info.hbrBackground,
                  reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(c.background + 1)));
        // Case is ignored because class names match that way; the table itself mixes "button" and
        // "Static".
        EXPECT_STRCASEEQ(info.lpszClassName, c.name);
    }
}

} // namespace
