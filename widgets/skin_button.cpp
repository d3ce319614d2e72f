#include "widgets/skin_button.h"

#include "widgets/bitmap_blit.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

BEGIN_MESSAGE_MAP(CSkinButton, CButton)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_DESTROY()
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
END_MESSAGE_MAP()

namespace {

// The tooltip's one tool, which covers the button's client area.
constexpr UINT_PTR kToolId = 1;

// False for a pair the button cannot use; no pair, or (0, 0), means no scaling.
bool ReadScale(const SIZE* pScale, int* pScaleX, int* pScaleY) {
    if (pScale == nullptr || (pScale->cx == 0 && pScale->cy == 0)) {
        *pScaleX = 1;
        *pScaleY = 1;
        return true;
    }
    if (pScale->cx <= 0 || pScale->cy <= 0)
        return false;
    *pScaleX = pScale->cx;
    *pScaleY = pScale->cy;
    return true;
}

// Makes the face from the loaded strip; the caller releases the strip on every path. The face
// is written only by the bitmap's creation, so every earlier failure leaves it as it was. Sizes
// are worked out in 64 bits so that no scale pair can wrap them into a rectangle that fits.
BOOL CutFromStrip(HBITMAP hStrip, const RECT& rcSource, int nScaleX, int nScaleY, int* pFaceWidth,
                  int* pFaceHeight, HBITMAP* phFace) {
    BITMAP strip{};
    if (::GetObjectA(hStrip, sizeof strip, &strip) == 0)
        return FALSE;
    const int64_t nBytesPerPixel = strip.bmBitsPixel / 8;
    // Formats below 8 bits per pixel do not lay out whole bytes per pixel; the display never
    // has one.
    if (nBytesPerPixel == 0)
        return FALSE;
    const int64_t nWidth = int64_t{nScaleX} * (rcSource.right - rcSource.left);
    const int64_t nHeight = int64_t{nScaleY} * (rcSource.bottom - rcSource.top);
    *pFaceWidth = static_cast<int>(nWidth);
    *pFaceHeight = static_cast<int>(nHeight);
    if (strip.bmWidth < int64_t{nScaleX} * rcSource.right ||
        strip.bmHeight < int64_t{nScaleY} * rcSource.bottom)
        return FALSE;

    const size_t nStripRowBytes = static_cast<size_t>(strip.bmWidth * nBytesPerPixel);
    const size_t nStripBytes = nStripRowBytes * static_cast<size_t>(strip.bmHeight);
    const size_t nFaceRowBytes = static_cast<size_t>(nWidth * nBytesPerPixel);
    const size_t nFaceBytes = nFaceRowBytes * static_cast<size_t>(nHeight);
    std::unique_ptr<BYTE[]> pStripBits(new (std::nothrow) BYTE[nStripBytes]);
    std::unique_ptr<BYTE[]> pFaceBits(new (std::nothrow) BYTE[nFaceBytes]);
    if (pStripBits == nullptr || pFaceBits == nullptr)
        return FALSE;
    // Whatever the strip does not fill reads as black, never as old heap contents.
    const LONG nCopied = ::GetBitmapBits(hStrip, static_cast<LONG>(nStripBytes), pStripBits.get());
    const size_t nFilled = nCopied > 0 ? static_cast<size_t>(nCopied) : 0;
    if (nFilled < nStripBytes)
        std::memset(pStripBits.get() + nFilled, 0, nStripBytes - nFilled);

    const size_t nFirstRow = static_cast<size_t>(int64_t{nScaleY} * rcSource.top);
    const size_t nFirstByte =
        static_cast<size_t>(int64_t{nScaleX} * rcSource.left * nBytesPerPixel);
    for (size_t nRow = 0; nRow < static_cast<size_t>(nHeight); ++nRow) {
        std::memcpy(pFaceBits.get() + nRow * nFaceRowBytes,
                    pStripBits.get() + (nFirstRow + nRow) * nStripRowBytes + nFirstByte,
                    nFaceRowBytes);
    }
    *phFace = ::CreateBitmap(static_cast<int>(nWidth), static_cast<int>(nHeight), strip.bmPlanes,
                             strip.bmBitsPixel, pFaceBits.get());
    return *phFace != nullptr ? TRUE : FALSE;
}

} // namespace

CSkinButton::CSkinButton() = default;

CSkinButton::~CSkinButton() {
    // A button that outlives its parent's destruction has no window here. One that still has
    // it is destroyed now, while it is still a skin button, so that its faces are deleted.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CSkinButton::CreateButton(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect,
                               CWnd* pParentWnd, UINT nID, const SIZE* pScale,
                               ButtonCallback pfnCallback, int nCallbackValue,
                               void* pCallbackContext) {
    int nScaleX = 1;
    int nScaleY = 1;
    if (!ReadScale(pScale, &nScaleX, &nScaleY))
        return FALSE;
    const CRect rcWindow(nScaleX * rect.left, nScaleY * rect.top, nScaleX * rect.right,
                         nScaleY * rect.bottom);

    m_hFaceNormal = nullptr;
    m_hFacePressed = nullptr;
    m_hFaceHover = nullptr;
    m_hFaceDisabled = nullptr;
    m_bEnabled = TRUE;
    m_nState = STATE_NORMAL;
    m_nFaceWidth = 0;
    m_nFaceHeight = 0;
    m_pfnCallback = pfnCallback;
    m_nCallbackValue = nCallbackValue;
    m_pCallbackContext = pCallbackContext;

    return Create(lpszCaption, dwStyle, rcWindow, pParentWnd, nID);
}

BOOL CSkinButton::CutFace(UINT nIDBitmap, const RECT& rcSource, const SIZE* pScale,
                          HBITMAP& hFace) {
    if (rcSource.left < 0 || rcSource.top < 0 || rcSource.right <= 0 || rcSource.bottom <= 0 ||
        rcSource.right - rcSource.left <= 0 || rcSource.bottom - rcSource.top <= 0)
        return FALSE;
    int nScaleX = 1;
    int nScaleY = 1;
    if (!ReadScale(pScale, &nScaleX, &nScaleY))
        return FALSE;
    const HBITMAP hStrip = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDBitmap));
    if (hStrip == nullptr)
        return FALSE;
    const BOOL bMade =
        CutFromStrip(hStrip, rcSource, nScaleX, nScaleY, &m_nFaceWidth, &m_nFaceHeight, &hFace);
    ::DeleteObject(hStrip);
    return bMade;
}

void CSkinButton::EnableButton(BOOL bEnable) {
    m_bEnabled = bEnable ? TRUE : FALSE;
    m_nState = bEnable ? STATE_NORMAL : STATE_DISABLED;
    Repaint();
}

void CSkinButton::SetToolTipText(UINT nID, BOOL bActivate) {
    CString strText;
    if (!strText.LoadString(nID))
        return;
    SetToolTipText(static_cast<LPCSTR>(strText), bActivate);
}

void CSkinButton::SetToolTipText(LPCSTR lpszText, BOOL bActivate) {
    if (lpszText == nullptr)
        return;
    EnsureToolTip();
    // The tool is given the button's rectangle once; later texts only replace its text.
    if (m_toolTip.GetToolCount() == 0) {
        CRect rcClient;
        GetClientRect(&rcClient);
        m_toolTip.AddTool(this, lpszText, &rcClient, kToolId);
    }
    m_toolTip.UpdateTipText(lpszText, this, kToolId);
    m_toolTip.Activate(bActivate);
}

void CSkinButton::ActivateToolTip(BOOL bActivate) {
    if (m_toolTip.m_hWnd == nullptr || m_toolTip.GetToolCount() == 0)
        return;
    m_toolTip.Activate(bActivate);
}

void CSkinButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    HBITMAP hFace = m_hFaceNormal;
    if (!m_bEnabled)
        hFace = m_hFaceDisabled;
    else if (m_nState == STATE_PRESSED)
        hFace = m_hFacePressed;
    else if (m_nState == STATE_HOVER)
        hFace = m_hFaceHover;
    // A face that could not be cut leaves whatever is on the screen there.
    if (hFace == nullptr)
        return;

    BlitBitmap(CDC::FromHandle(lpDrawItemStruct->hDC), hFace, lpDrawItemStruct->rcItem.right,
               lpDrawItemStruct->rcItem.bottom);
}

BOOL CSkinButton::PreTranslateMessage(MSG* pMsg) {
    EnsureToolTip();
    // A move reaches the tooltip through OnMouseMove, which every move passes, so it is not
    // relayed a second time here.
    if (pMsg->message != WM_MOUSEMOVE)
        m_toolTip.RelayEvent(pMsg);
    return CButton::PreTranslateMessage(pMsg);
}

void CSkinButton::OnMouseMove(UINT nFlags, CPoint point) {
    // The tooltip times its tip from the moves it is given; this is where it is given them,
    // whether or not the framework's pre-translation reached this button.
    if (m_toolTip.m_hWnd != nullptr) {
        MSG msg{m_hWnd, WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y), 0, point};
        m_toolTip.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
        m_toolTip.SendMessage(TTM_UPDATE);
    }
    Default();

    ClientToScreen(&point);
    const HWND hWndUnder = ::WindowFromPoint(point);
    const HWND hWndActive = ::GetActiveWindow();
    // While the button has the capture its moves arrive from anywhere; only a move over it
    // counts, and none while another application is in front.
    if (hWndUnder != m_hWnd)
        return;
    if (!m_bEnabled || hWndActive == nullptr)
        return;
    if (m_nState == STATE_NORMAL) {
        m_nState = STATE_HOVER;
        Repaint();
    }
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::_TrackMouseEvent(&track);
}

void CSkinButton::OnLButtonDown(UINT, CPoint) {
    // Without default processing the standard button does not capture the mouse either.
    if (!BeginPress())
        return;
    Default();
}

void CSkinButton::OnLButtonUp(UINT, CPoint) {
    EndPress(STATE_HOVER);
    Default();
}

BOOL CSkinButton::BeginPress() {
    if (!m_bEnabled || m_nState == STATE_PRESSED)
        return FALSE;
    m_nState = STATE_PRESSED;
    Repaint();
    FireCallback(kButtonPressed);
    return TRUE;
}

void CSkinButton::EndPress(int nStateAfter) {
    if (m_nState != STATE_PRESSED)
        return;
    m_nState = nStateAfter;
    Repaint();
    FireCallback(kButtonReleased);
}

BOOL CSkinButton::PressFromKey() {
    if (!::IsWindowVisible(m_hWnd))
        return FALSE;
    return BeginPress();
}

void CSkinButton::ReleaseFromKey() {
    // The face after a release is the one the pointer gives the button, as after a click.
    POINT pointer{0, 0};
    ::GetCursorPos(&pointer);
    const bool bPointerOver =
        ::WindowFromPoint(pointer) == m_hWnd && ::GetActiveWindow() != nullptr;
    EndPress(bPointerOver ? STATE_HOVER : STATE_NORMAL);
    if (bPointerOver) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        ::_TrackMouseEvent(&track);
    }
}

void CSkinButton::CancelPress() {
    if (m_nState != STATE_PRESSED)
        return;
    m_nState = STATE_NORMAL;
    Repaint();
}

void CSkinButton::OnDestroy() {
    CButton::OnDestroy();
    for (HBITMAP hFace : {m_hFaceNormal, m_hFacePressed, m_hFaceHover, m_hFaceDisabled}) {
        if (hFace != nullptr)
            ::DeleteObject(hFace);
    }
}

LRESULT CSkinButton::OnMouseLeave(WPARAM, LPARAM) {
    // A leave while pressed ends the press: the release that follows reports nothing.
    if (m_bEnabled)
        m_nState = STATE_NORMAL;
    Repaint();
    return 0;
}

LRESULT CSkinButton::OnMouseHover(WPARAM, LPARAM) {
    Repaint();
    return 0;
}

void CSkinButton::Repaint() {
    InvalidateRect(nullptr, TRUE);
}

void CSkinButton::EnsureToolTip() {
    if (m_toolTip.m_hWnd != nullptr)
        return;
    if (m_toolTip.Create(this, 0))
        m_toolTip.Activate(FALSE);
}

void CSkinButton::FireCallback(int nKind) {
    if (m_pfnCallback != nullptr)
        m_pfnCallback(m_nCallbackValue, nKind, m_pCallbackContext);
}
