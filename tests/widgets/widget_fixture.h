// Common ground of the widget tests: a headless display, the control module's resources made
// current, an active top-level window to hold the widgets, helpers for pointer input and the
// frame buffer, and a probe button that records what reaches it.
#pragma once

#include "platform/afx/afxwin.h"
#include "platform/win/display.h"
#include "widgets/skin_button.h"

#include "tests/support/display_test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

extern AFX_MODULE_STATE g_nalvwebModuleState;

using nalvtest::BitmapPixels;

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

class WidgetTest : public nalvtest::DisplayTest {
protected:
    static constexpr int kFrameWidth = 640;
    static constexpr int kFrameHeight = 360;
    static constexpr POINT kRestPoint{kFrameWidth - 2, kFrameHeight - 2};

    void SetUp() override;
    void TearDown() override;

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

// The front panel's background colour.
inline constexpr COLORREF kPanelColour = RGB(52, 71, 148);

// A parent that paints the front panel's background over its whole window, as the panel view
// does behind its widgets.
class CPanelWnd : public CWnd {
protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// A source rectangle in units of 4 pixels, in pixels.
inline RECT StripPixelsOf(const RECT& units) {
    return RECT{4 * units.left, 4 * units.top, 4 * units.right, 4 * units.bottom};
}
