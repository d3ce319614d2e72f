// CNavPanel: the navigation pad that the panel view shows beside the video: a background picture
// with four arrow keys around an Enter key and a Close key, whose presses and releases all go to
// the parent's click routing.
#pragma once

#include "platform/afx/afxwin.h"
#include "widgets/skin_button.h"

class CNavPanel : public CWnd {
public:
    CNavPanel();
    ~CNavPanel() override;

protected:
    // 0 when the pad is ready; -1 fails the window's creation (the background did not load).
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();

    DECLARE_MESSAGE_MAP()

    // 1 when bitmap nIDBitmap (low 16 bits) loaded as a section of nWidth x nHeight pixels.
    BOOL LoadBackground(UINT nIDBitmap, int nWidth, int nHeight);
    // Hands a button's event to the parent's OnButtonEvent, when the parent routes clicks.
    static void NavButtonCallback(int nValue, int nKind, void* pContext);

    CSkinButton m_btnClose;
    CSkinButton m_btnUp;
    CSkinButton m_btnLeft;
    CSkinButton m_btnDown;
    CSkinButton m_btnRight;
    CSkinButton m_btnEnter;
    HBITMAP m_hBackground = nullptr;
    int m_nBackgroundWidth = 0;
    int m_nBackgroundHeight = 0;
};
