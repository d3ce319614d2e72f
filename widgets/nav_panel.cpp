#include "widgets/nav_panel.h"

#include "command/button_ids.h"
#include "res/resource.h"
#include "widgets/bitmap_blit.h"
#include "widgets/button_event_sink.h"

BEGIN_MESSAGE_MAP(CNavPanel, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
constexpr int kBackgroundWidth = 188;
constexpr int kBackgroundHeight = 112;

// One key of the pad: its identifier, where it sits on the pad (pixels) and where its faces lie
// in the strips (units of 4 pixels). Its tooltip string is IDS_TIP_NAV_FIRST + its place here.
struct NavButtonSpec {
    CSkinButton CNavPanel::*pButton;
    UINT nID;
    RECT rcDest;
    RECT rcSource;
};

} // namespace

CNavPanel::CNavPanel() = default;

CNavPanel::~CNavPanel() {
    // Destroyed here, while the pad and its keys are whole, so that the background and the
    // faces are deleted also when the object goes before its window.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

int CNavPanel::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    static const NavButtonSpec kButtons[] = {
        {&CNavPanel::m_btnClose, ID_NAV_CLOSE, {162, 10, 178, 26}, {125, 16, 129, 20}},
        {&CNavPanel::m_btnUp, ID_NAV_UP, {60, 8, 128, 36}, {136, 16, 153, 23}},
        {&CNavPanel::m_btnLeft, ID_NAV_LEFT, {4, 36, 60, 76}, {149, 6, 163, 16}},
        {&CNavPanel::m_btnDown, ID_NAV_DOWN, {60, 76, 128, 104}, {153, 16, 170, 23}},
        {&CNavPanel::m_btnRight, ID_NAV_RIGHT, {128, 36, 184, 76}, {118, 6, 132, 16}},
        {&CNavPanel::m_btnEnter, ID_NAV_ENTER, {60, 36, 128, 76}, {132, 6, 149, 16}},
    };
    const SIZE scale{4, 4};
    UINT nOrder = 0;
    // The pad stands without a key that could not be made, as the panel's own buttons do.
    for (const NavButtonSpec& spec : kButtons) {
        CSkinButton& button = this->*spec.pButton;
        button.CreateButton("", kButtonStyle, spec.rcDest, this, spec.nID, nullptr,
                            &NavButtonCallback, static_cast<int>(spec.nID), this);
        button.CutFace(IDB_STRIP_NORMAL, spec.rcSource, &scale, button.m_hFaceNormal);
        button.CutFace(IDB_STRIP_PRESSED, spec.rcSource, &scale, button.m_hFacePressed);
        button.CutFace(IDB_STRIP_HOVER, spec.rcSource, &scale, button.m_hFaceHover);
        button.CutFace(IDB_STRIP_DISABLED, spec.rcSource, &scale, button.m_hFaceDisabled);
        button.SetToolTipText(static_cast<UINT>(IDS_TIP_NAV_FIRST + nOrder), TRUE);
        ++nOrder;
    }
    return LoadBackground(IDB_NAV_BACKGROUND, kBackgroundWidth, kBackgroundHeight) ? 0 : -1;
}

void CNavPanel::OnDestroy() {
    CWnd::OnDestroy();
    if (m_hBackground != nullptr)
        ::DeleteObject(m_hBackground);
    m_hBackground = nullptr;
}

void CNavPanel::OnPaint() {
    CPaintDC dc(this);
    BlitBitmap(&dc, m_hBackground, m_nBackgroundWidth, m_nBackgroundHeight);
}

BOOL CNavPanel::LoadBackground(UINT nIDBitmap, int nWidth, int nHeight) {
    m_nBackgroundWidth = nWidth;
    m_nBackgroundHeight = nHeight;
    m_hBackground = LoadBackgroundBitmap(nIDBitmap, nWidth, nHeight);
    return m_hBackground != nullptr ? TRUE : FALSE;
}

void CNavPanel::NavButtonCallback(int nValue, int nKind, void* pContext) {
    auto* pThis = static_cast<CNavPanel*>(pContext);
    // The parent is the panel view, found through its routing interface so that the pad does
    // not depend on the view's class.
    auto* pSink = dynamic_cast<CButtonEventSink*>(pThis->GetParent());
    if (pSink != nullptr)
        pSink->OnButtonEvent(static_cast<UINT>(nValue), nKind);
}
