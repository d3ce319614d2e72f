// Common ground of the tests that drive windows on the headless display: pumping the message
// loop, real pointer input at client points, and reading back what the display shows.
#pragma once

#include "platform/afx/afxwin.h"
#include "platform/sys/thread.h"
#include "platform/win/tooltip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace nalvtest {

// A bitmap's pixels as the display holds them (0x00RRGGBB, rows without padding).
struct BitmapPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    static BitmapPixels Of(HBITMAP hBitmap);
    // A bitmap resource of the current module, loaded and released again.
    static BitmapPixels OfResource(WORD id);
    DWORD At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

class DisplayTest : public ::testing::Test {
protected:
    // Long enough a rest of the pointer for a tooltip to have shown.
    static constexpr int kTipRestMs = TOOLTIP_INITIAL_DELAY_MS + 300;

    // Handles one waiting message; false when none waits.
    static bool PumpOnce();
    // Handles every message waiting for this thread: posted ones, input, paints and due timers.
    static void Pump();
    // Handles messages until pred holds, for at most about five seconds; pred's last answer.
    template <class Pred>
    static bool PumpUntil(Pred pred);
    // Keeps handling messages for about ms milliseconds, so timers come due.
    static void PumpFor(int ms);
    static POINT ScreenPoint(HWND hWnd, int x, int y);
    // Scripted pointer input at a client point of the window, then the messages that follow.
    static void MoveTo(HWND hWnd, int x, int y);
    static void Press(HWND hWnd, int x, int y);
    static void Release(HWND hWnd, int x, int y);
    // The colour the display shows at a client point (0x00RRGGBB), or 0xFFFFFFFF outside.
    static DWORD Pixel(HWND hWnd, int x, int y);
    // Success when the window shows, from its client point (x, y) on, the rectangle rcSource
    // (pixels) of the bitmap, pixel for pixel.
    static ::testing::AssertionResult
    ShowsBitmapRect(HWND hWnd, int x, int y, const BitmapPixels& bitmap, const RECT& rcSource);
    // How wide the text is in the font tooltips show it in, in pixels.
    static int TextWidth(const char* text);
    // How wide the window is on the screen, in pixels.
    static int WidthOf(HWND hWnd);

    // The set-up the window tests share: the headless display opened, state made the current
    // module state, and frame created as a visible popup of the framework's default class at
    // (0, 0), width x height, titled title. With a rest point the frame also takes the keyboard
    // focus and the pointer moves to that client point, away from the test's widgets.
    static void OpenFrame(AFX_MODULE_STATE* state, CWnd& frame, const char* title, int width,
                          int height, std::optional<POINT> rest = std::nullopt);
    // Undoes OpenFrame: the left button let go at the rest point (when one is given), the frame
    // destroyed with all it holds, the messages that follow handled, no module state current.
    static void CloseFrame(CWnd& frame, std::optional<POINT> rest = std::nullopt);
};

template <class Pred>
bool DisplayTest::PumpUntil(Pred pred) {
    for (int i = 0; i < 5000; ++i) {
        if (pred())
            return true;
        if (!PumpOnce())
            Sleep(1);
    }
    return pred();
}

} // namespace nalvtest
