// CNALVView: the panel, the control's one child window. It paints the background picture, owns
// the 36 skin buttons, hosts the video viewer, the clock and the navigation pad, and routes
// every button event: local actions on a release, then a WM_PANEL_EVENT to the control window.
#pragma once

#include "panel/k7tz_ctn.h"
#include "platform/afx/afxwin.h"
#include "widgets/button_event_sink.h"
#include "widgets/clock_display.h"
#include "widgets/nav_panel.h"
#include "widgets/skin_button.h"

class CNALVView : public CFormView, public CButtonEventSink {
    DECLARE_DYNCREATE(CNALVView)
public:
    ~CNALVView() override;

    // Nonzero when the panel window and all it must hold were made (CFormView::Create).
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;

    // Performs the local action of a release, then posts the event to the parent window; a
    // kind other than kButtonPressed or kButtonReleased is ignored.
    void OnButtonEvent(UINT nID, int nKind) override;

    // Marks the buttons, the clock, the navigation pad and the view itself for repainting with
    // erasing; the video viewer draws itself and is left alone.
    void InvalidateAll();

    // The hosted video viewer: the control sets its properties and the command worker has its
    // methods called through this member.
    CK7tz_ctn m_viewer;

protected:
    CNALVView();

    // 0 when the panel is ready; -1 when the viewer or the background could not be made.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnDestroy();

    // Nonzero when the background bitmap loaded; the buttons, the clock and the pad are made
    // whatever becomes of each of them.
    BOOL LayoutPanel();
    // Nonzero when bitmap nIDBitmap (low 16 bits) loaded as a section of nWidth x nHeight.
    BOOL LoadBackground(UINT nIDBitmap, int nWidth, int nHeight);

    // Hands a panel button's event to OnButtonEvent of the view it names as context.
    static void PanelButtonCallback(int nValue, int nKind, void* pContext);

    // The button at a table index (0-35).
    CSkinButton& ButtonAt(int nIndex);

    DECLARE_MESSAGE_MAP()

    // The buttons in table order: the sixteen camera keys, then the others one by one.
    CSkinButton m_btnCamera[16];
    CSkinButton m_btnNext;
    CSkinButton m_btnDvrSearch;
    CSkinButton m_btnDvrRewind;
    CSkinButton m_btnDvrBack;
    CSkinButton m_btnDvrPlay;
    CSkinButton m_btnDvrForward;
    CSkinButton m_btnDvrPause;
    CSkinButton m_btnDvrRec;
    CSkinButton m_btnDvrStop;
    CSkinButton m_btnPcRecording;
    CSkinButton m_btnPcStop;
    CSkinButton m_btnPcPlay;
    CSkinButton m_btnSelect1;
    CSkinButton m_btnSelect4;
    CSkinButton m_btnSelect9;
    CSkinButton m_btnSequence;
    CSkinButton m_btnOriginal;
    CSkinButton m_btnCapture;
    CSkinButton m_btnControl;
    CSkinButton m_btnSave;
    HBITMAP m_hBackground;
    int m_nBackgroundWidth;
    int m_nBackgroundHeight;
    CClockDisplay m_clock;
    CNavPanel m_navPanel;
};
