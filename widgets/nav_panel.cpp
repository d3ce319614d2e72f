#include "widgets/nav_panel.h"

#include "res/resource.h"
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

// One key of the pad: where it sits on the pad (pixels) and where its faces lie in the strips
// (units of 4 pixels). The identifier is 5061 + its place here, its tooltip string 1046 + it.
struct NavButtonSpec {
    CSkinButton CNavPanel::*pButton;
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
        {&CNavPanel::m_btnClose, {162, 10, 178, 26}, {125, 16, 129, 20}},
        {&CNavPanel::m_btnUp, {60, 8, 128, 36}, {136, 16, 153, 23}},
        {&CNavPanel::m_btnLeft, {4, 36, 60, 76}, {149, 6, 163, 16}},
        {&CNavPanel::m_btnDown, {60, 76, 128, 104}, {153, 16, 170, 23}},
        {&CNavPanel::m_btnRight, {128, 36, 184, 76}, {118, 6, 132, 16}},
        {&CNavPanel::m_btnEnter, {60, 36, 128, 76}, {132, 6, 149, 16}},
    };
    const SIZE scale{4, 4};
    UINT nOrder = 0;
    // The pad stands without a key that could not be made, as the panel's own buttons do.
    for (const NavButtonSpec& spec : kButtons) {
        CSkinButton& button = this->*spec.pButton;
        const UINT nID = 5061 + nOrder;
        button.CreateButton("", kButtonStyle, spec.rcDest, this, nID, nullptr, &NavButtonCallback,
                            static_cast<int>(nID), this);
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
    CDC memDC;
    if (!memDC.CreateCompatibleDC(&dc))
        return;
    const HGDIOBJ hOldBitmap = memDC.SelectObject(m_hBackground);
    if (hOldBitmap != nullptr) {
        dc.BitBlt(0, 0, m_nBackgroundWidth, m_nBackgroundHeight, &memDC, 0, 0, SRCCOPY);
        memDC.SelectObject(hOldBitmap);
    }
    memDC.DeleteDC();
}

BOOL CNavPanel::LoadBackground(UINT nIDBitmap, int nWidth, int nHeight) {
    m_nBackgroundWidth = nWidth;
    m_nBackgroundHeight = nHeight;
    m_hBackground =
        static_cast<HBITMAP>(::LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(nIDBitmap),
                                          IMAGE_BITMAP, nWidth, nHeight, LR_CREATEDIBSECTION));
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
