// Common ground of the panel tests: the real video viewer module registered in a registry file
// of the test's own, a headless display, the control module's resources made current, a
// parent window standing in for the control that records every WM_PANEL_EVENT, a panel view
// that records what reaches its click routing, and helpers for pointer input and pixels.
#pragma once

#include "panel/nalv_view.h"
#include "panel/panel_button_table.h"
#include "platform/afx/afxwin.h"

#include "tests/support/display_test.h"
#include "tests/support/read_lines.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/viewer_module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

extern AFX_MODULE_STATE g_panelModuleState;

using nalvtest::ReadLines;
using nalvtest::ViewerModulePath;

using Events = std::vector<std::pair<UINT, int>>;

// Stands in for the control window: records every WM_PANEL_EVENT it handles, with the viewer's
// call log as it stood at that moment.
class CTestControlWnd : public CWnd {
public:
    struct Received {
        UINT id;
        int kind;
        std::vector<std::string> viewerLog;
    };
    std::vector<Received> received;
    std::string logPath;

    Events EventsReceived() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A panel view that records every call of its click routing before handling it as usual, and
// opens its buttons and background to the tests.
class CProbeView : public CNALVView {
public:
    Events routed;

    void OnButtonEvent(UINT nID, int nKind) override;
    CSkinButton& Button(int nIndex) { return ButtonAt(nIndex); }
    HWND ClockWindow() const { return m_clock.m_hWnd; }
    HWND NavPanelWindow() const { return m_navPanel.m_hWnd; }
};

using nalvtest::BitmapPixels;

class PanelTest : public nalvtest::DisplayTest {
protected:
    // Where the pointer rests between clicks: panel background, away from every child.
    static constexpr POINT kRestPoint{724, 200};

    void SetUp() override;
    void TearDown() override;

    // Creates view's window as the control does: no class, no title, a visible child at
    // (0, 0)-(929, 576) of the parent with the first pane's identifier and a context naming
    // the view's class. The view then belongs to its window; on failure it is still the
    // caller's.
    BOOL CreateView(CNALVView* view);

    // Moves onto the point, presses and releases there, and moves back to the rest point.
    void Click(HWND hWnd, int x, int y);

    std::vector<std::string> ViewerLog() const { return ReadLines(m_logPath); }

    nalvtest::ScratchFolder m_folder;
    std::string m_logPath;
    CTestControlWnd m_control;
};

// A panel test with a probe view made, as the control makes it, before the test begins.
class PanelViewTest : public PanelTest {
protected:
    void SetUp() override;

    CProbeView* m_view = nullptr;
};

// The button table's row for a button; the first row, with a test failure, when there is none.
const PanelButtonSpec& RowOf(UINT id);

// The panel rectangle of a window that is a child of the view.
CRect RectInView(HWND hView, HWND hChild);

// A source rectangle in strip units, in pixels.
inline RECT StripPixelsOf(const RECT& units) {
    return RECT{PANEL_FACE_UNIT * units.left, PANEL_FACE_UNIT * units.top,
                PANEL_FACE_UNIT * units.right, PANEL_FACE_UNIT * units.bottom};
}
