/*
 * Builds the panel from a table and turns its button events into local actions and posted
 * messages. Once the base class has done its part, window creation makes the viewer, then the
 * buttons, clock and navigation pad, and loads the background last; of these, only the viewer and
 * the background can make it fail. A panel button calls back through a static function that
 * recovers the view and enters OnButtonEvent. Table indices select the button members through
 * ButtonAt, so the table and its lookup list must keep one order.
 */
#include "panel/nalv_view.h"

#include "command/button_event.h"
#include "command/button_ids.h"
#include "panel/panel_button_table.h"
#include "panel/panel_event.h"
#include "res/resource.h"
#include "widgets/bitmap_blit.h"

#include <cassert>

IMPLEMENT_DYNCREATE(CNALVView, CFormView)

BEGIN_MESSAGE_MAP(CNALVView, CFormView)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE;

// LayoutPanel goes on when a child could not be made, so a member may have no window handle here.
void HideWindow(CWnd& wnd) {
    if (wnd.m_hWnd != nullptr)
        wnd.ShowWindow(SW_HIDE);
}

void InvalidateIfMade(CWnd& wnd) {
    if (wnd.m_hWnd != nullptr)
        wnd.InvalidateRect(nullptr, TRUE);
}

} // namespace

// The bitmap handle starts null because creation can fail before the background is loaded, and
// OnDestroy decides by it whether there is anything to delete.
CNALVView::CNALVView()
    : CFormView(IDD_NALVVIEW_FORM), m_hBackground(nullptr), m_nBackgroundWidth(0),
      m_nBackgroundHeight(0) {}

CNALVView::~CNALVView() = default;

BOOL CNALVView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    return CFormView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID,
                             pContext);
}

int CNALVView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFormView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Without the viewer there is no panel at all.
    if (!m_viewer.Create("", kChildStyle, PANEL_RECT_VIEWER, this, ID_PANEL_VIEWER))
        return -1;
    // A panel without its background would show whatever lay beneath it, so it is not made,
    // just as the navigation pad is not made without its own.
    return LayoutPanel() ? 0 : -1;
}

BOOL CNALVView::LayoutPanel() {
    const SIZE scale{PANEL_FACE_UNIT, PANEL_FACE_UNIT};
    // Nothing here is checked: a button that could not be made lacks its window or a face,
    // and the panel stands without it.
    for (const PanelButtonSpec& row : g_panelButtonTable) {
        CSkinButton& button = ButtonAt(row.nIndex);
        // The row's id goes in twice, as the child window's id and as the value handed back to
        // PanelButtonCallback; the last argument comes back as its context.
        button.CreateButton("", kButtonStyle, row.rcDest, this, row.nID, nullptr,
                            &PanelButtonCallback, static_cast<int>(row.nID), this);
        // One source rectangle serves all four strips, so a key's faces must sit at the same place
        // in each. It counts in units: at 4 pixels a unit, 10 by 5 units cut 40 by 20 pixels.
        button.CutFace(IDB_STRIP_NORMAL, row.rcSource, &scale, button.m_hFaceNormal);
        button.CutFace(IDB_STRIP_PRESSED, row.rcSource, &scale, button.m_hFacePressed);
        button.CutFace(IDB_STRIP_HOVER, row.rcSource, &scale, button.m_hFaceHover);
        button.CutFace(IDB_STRIP_DISABLED, row.rcSource, &scale, button.m_hFaceDisabled);
        button.SetToolTipText(row.nToolTipID, TRUE);
        // Only the disabled state is acted on here; the rows marked hidden are hidden by index
        // after the loop.
        if (row.nInitialState == PANEL_BUTTON_DISABLED) {
            button.ActivateToolTip(FALSE);
            button.EnableButton(FALSE);
        }
    }
    HideWindow(ButtonAt(PANEL_INDEX_CONTROL));
    m_clock.Create(nullptr, nullptr, kChildStyle, PANEL_RECT_CLOCK, this, ID_PANEL_CLOCK);
    m_navPanel.Create(nullptr, nullptr, kChildStyle, PANEL_RECT_NAV_PANEL, this,
                      ID_PANEL_NAV_PANEL);
    // The pad is created with the visible style, so it is hidden at once and waits for a release
    // of the DVR search key.
    HideWindow(m_navPanel);
    HideWindow(ButtonAt(PANEL_INDEX_DVR_BACK));
    return LoadBackground(IDB_PANEL_BACKGROUND, PANEL_WIDTH, PANEL_HEIGHT);
}

BOOL CNALVView::LoadBackground(UINT nIDBitmap, int nWidth, int nHeight) {
    m_nBackgroundWidth = nWidth;
    m_nBackgroundHeight = nHeight;
    m_hBackground = LoadBackgroundBitmap(nIDBitmap, nWidth, nHeight);
    return m_hBackground != nullptr ? TRUE : FALSE;
}

void CNALVView::OnPaint() {
    CPaintDC dc(this);
    BlitBitmap(&dc, m_hBackground, m_nBackgroundWidth, m_nBackgroundHeight);
}

void CNALVView::OnDestroy() {
    CFormView::OnDestroy();
    if (m_hBackground != nullptr)
        ::DeleteObject(m_hBackground);
    m_hBackground = nullptr;
}

void CNALVView::OnButtonEvent(UINT nID, int nKind) {
    if (nKind != kButtonPressed && nKind != kButtonReleased)
        return;
    CWnd* pParent = GetParent();
    if (nKind == kButtonReleased) {
        // The viewer calls complete before the event is posted, so the worker never sees a
        // key whose viewer action has not happened yet.
        switch (nID) {
        case ID_PANEL_DVR_SEARCH:
            if (m_navPanel.m_hWnd != nullptr)
                m_navPanel.ShowWindow(SW_SHOW);
            break;
        // The navigation pad hands its own Close key on to the view.
        case ID_NAV_CLOSE:
            HideWindow(m_navPanel);
            break;
        case ID_PANEL_PC_RECORDING:
            m_viewer.PcRecording();
            break;
        case ID_PANEL_PC_STOP:
            m_viewer.PcStop();
            break;
        case ID_PANEL_PC_PLAY:
            m_viewer.PcPlay();
            break;
        case ID_PANEL_CAPTURE:
            m_viewer.Capture();
            break;
        case ID_PANEL_SAVE:
            m_viewer.Save();
            break;
        default:
            break;
        }
    }
    // Posting returns at once, so the button's callback does not wait for the parent to handle the
    // event.
    if (pParent != nullptr)
        pParent->PostMessage(WM_PANEL_EVENT, static_cast<WPARAM>(nID), static_cast<LPARAM>(nKind));
}

void CNALVView::InvalidateAll() {
    for (const PanelButtonSpec& row : g_panelButtonTable)
        InvalidateIfMade(ButtonAt(row.nIndex));
    InvalidateIfMade(m_clock);
    InvalidateIfMade(m_navPanel);
    InvalidateIfMade(*this);
}

void CNALVView::PanelButtonCallback(int nValue, int nKind, void* pContext) {
    // The cast is right only for a context passed as a CNALVView pointer, as LayoutPanel does; the
    // view has two bases, and a pointer to the sink base may hold a different address.
    static_cast<CNALVView*>(pContext)->OnButtonEvent(static_cast<UINT>(nValue), nKind);
}

CSkinButton& CNALVView::ButtonAt(int nIndex) {
    // The twenty keys after the cameras are members of their own, listed here in table order.
    static constexpr CSkinButton CNALVView::*kOthers[] = {
        &CNALVView::m_btnNext,        &CNALVView::m_btnDvrSearch, &CNALVView::m_btnDvrRewind,
        &CNALVView::m_btnDvrBack,     &CNALVView::m_btnDvrPlay,   &CNALVView::m_btnDvrForward,
        &CNALVView::m_btnDvrPause,    &CNALVView::m_btnDvrRec,    &CNALVView::m_btnDvrStop,
        &CNALVView::m_btnPcRecording, &CNALVView::m_btnPcStop,    &CNALVView::m_btnPcPlay,
        &CNALVView::m_btnSelect1,     &CNALVView::m_btnSelect4,   &CNALVView::m_btnSelect9,
        &CNALVView::m_btnSequence,    &CNALVView::m_btnOriginal,  &CNALVView::m_btnCapture,
        &CNALVView::m_btnControl,     &CNALVView::m_btnSave,
    };
    constexpr int kCameras = static_cast<int>(sizeof m_btnCamera / sizeof m_btnCamera[0]);
    // Compares counts only: a list entry out of table order still compiles and yields the wrong
    // button.
    static_assert(kCameras + static_cast<int>(sizeof kOthers / sizeof kOthers[0]) ==
                  PANEL_BUTTON_COUNT);
    assert(nIndex >= 0 && nIndex < PANEL_BUTTON_COUNT);
    if (nIndex < kCameras)
        return m_btnCamera[nIndex];
    // Index 16 gives entry 0, m_btnNext, and index 35 gives entry 19, m_btnSave.
    return this->*kOthers[nIndex - kCameras];
}
