// Common ground of the widget tests: a headless display, the control module's resources made
// current, an active top-level window to hold the widgets, helpers for pointer input and the
// frame buffer, and a probe button that records what reaches it.
#pragma once

#include "platform/afx/afxwin.h"
#include "platform/win/display.h"
#include "widgets/skin_button.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

extern AFX_MODULE_STATE g_nalvwebModuleState;

// A bitmap's pixels as the display holds them (0x00RRGGBB, rows without padding).
struct BitmapPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    static BitmapPixels Of(HBITMAP hBitmap);
    // A bitmap resource of the control module, loaded and released again.
    static BitmapPixels OfResource(WORD id);
    DWORD At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Records every callback a button makes; the log is its own context pointer.
struct CallbackLog {
    struct Call {
        int value;
        int kind;
        void* context;
        friend bool operator==(const Call&, const Call&) = default;
    };
    std::vector<Call> calls;

    static void Record(int nValue, int nKind, void* pContext) {
        static_cast<CallbackLog*>(pContext)->calls.push_back({nValue, nKind, pContext});
    }
    Call Expect(int value, int kind) { return {value, kind, this}; }
};

// A skin button that counts its draws and logs every message its window receives, then lets
// the skin button handle them as usual.
class CProbeButton : public CSkinButton {
public:
    int draws = 0;
    std::vector<UINT> messages;

    int CountOf(UINT message) const;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class WidgetTest : public ::testing::Test {
protected:
    static constexpr int kFrameWidth = 640;
    static constexpr int kFrameHeight = 360;

    void SetUp() override;
    void TearDown() override;

    // Handles every message waiting for this thread: posted ones, input, paints and due timers.
    static void Pump();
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

    // Makes a button as its creators do: created, four faces cut from the strips at the source
    // rectangle (units of 4 pixels), its tooltip text set and active.
    void MakeButton(CSkinButton& button, const RECT& rcDest, const RECT& rcSourceUnits, UINT nID,
                    UINT nTipID, CallbackLog* log, CWnd* pParent = nullptr);

    // A visible popup in the framework's default class at (0, 0), active.
    CWnd m_frame;
};

// 0x00RRGGBB of a COLORREF.
inline DWORD PixelOf(COLORREF colour) {
    return (DWORD{GetRValue(colour)} << 16) | (DWORD{GetGValue(colour)} << 8) | GetBValue(colour);
}

// A source rectangle in units of 4 pixels, in pixels.
inline RECT StripPixelsOf(const RECT& units) {
    return RECT{4 * units.left, 4 * units.top, 4 * units.right, 4 * units.bottom};
}
