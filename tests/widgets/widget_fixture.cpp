/*
 * Gives each widget test a frame window of its own, opened in SetUp and closed in TearDown, and
 * builds the buttons the tests act on. MakeButton puts a button in that frame unless it is given
 * another parent, so it relies on SetUp having run. The probe button's overrides note what arrives
 * and then hand it on to the skin button.
 */
#include "tests/widgets/widget_fixture.h"

#include "res/nalvweb_resources.h"
#include "res/resource.h"

#include <algorithm>
#include <chrono>
#include <thread>

AFX_MODULE_STATE g_nalvwebModuleState{"NALVWEB.OCX", &NalvwebResourceInstance, nullptr};

int CProbeButton::CountOf(UINT message) const {
    return static_cast<int>(std::count(messages.begin(), messages.end(), message));
}

void CProbeButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    ++draws;
    CSkinButton::DrawItem(lpDrawItemStruct);
}

LRESULT CProbeButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before the base handles it, so any message the base sends to this window meanwhile is
    // listed after the one that caused it.
    messages.push_back(message);
    return CSkinButton::WindowProc(message, wParam, lParam);
}

BEGIN_MESSAGE_MAP(CPanelWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CPanelWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kPanelColour);
}

// The pointer rests in a corner of the frame, away from every widget.
void WidgetTest::SetUp() {
    OpenFrame(&g_nalvwebModuleState, m_frame, "widgets", kFrameWidth, kFrameHeight, kRestPoint);
}

void WidgetTest::TearDown() {
    CloseFrame(m_frame, kRestPoint);
}

void WidgetTest::MakeButton(CSkinButton& button, const RECT& rcDest, const RECT& rcSourceUnits,
                            UINT nID, UINT nTipID, CallbackLog* log, CWnd* pParent) {
    const SIZE scale{4, 4};
    // A failed ASSERT_TRUE leaves only this helper; the calling test carries on, with a button
    // that has no faces or tooltip text.
    ASSERT_TRUE(button.CreateButton(
        "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rcDest, pParent != nullptr ? pParent : &m_frame,
        nID, nullptr, log != nullptr ? &CallbackLog::Record : nullptr, static_cast<int>(nID), log));
    EXPECT_TRUE(button.CutFace(IDB_STRIP_NORMAL, rcSourceUnits, &scale, button.m_hFaceNormal));
    EXPECT_TRUE(button.CutFace(IDB_STRIP_PRESSED, rcSourceUnits, &scale, button.m_hFacePressed));
    EXPECT_TRUE(button.CutFace(IDB_STRIP_HOVER, rcSourceUnits, &scale, button.m_hFaceHover));
    EXPECT_TRUE(button.CutFace(IDB_STRIP_DISABLED, rcSourceUnits, &scale, button.m_hFaceDisabled));
    button.SetToolTipText(nTipID, TRUE);
    Pump();
}
