// CSkinButton: the panel's push button, drawn from four bitmap faces cut out of the state strips,
// lit while the pointer is over it, with a tooltip, reporting presses and releases to its creator.
#pragma once

#include "command/button_event.h"
#include "platform/afx/afxwin.h"
#include "widgets/button_callback.h"

class CSkinButton : public CButton {
public:
    // The looks the button can have. An event's kind is the state the button has just entered,
    // so the pressed and hover states are the two event kinds.
    enum {
        STATE_NORMAL = 1,
        STATE_PRESSED = kButtonPressed,
        STATE_HOVER = kButtonReleased,
        STATE_DISABLED = 4
    };

    CSkinButton();
    ~CSkinButton() override;

    // 0 when the scale pair (null or (0, 0): none) is unusable, before anything changes; else the
    // result of CButton::Create with the rectangle scaled. Resets the four faces to null.
    BOOL CreateButton(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                      UINT nID, const SIZE* pScale, ButtonCallback pfnCallback, int nCallbackValue,
                      void* pCallbackContext);
    // 1 when hFace was made from the scaled source rectangle of bitmap nIDBitmap (low 16 bits);
    // 0, with hFace as it was, when the rectangle, the scale or the strip is unusable; 0, with
    // hFace null, when the face bitmap could not be made.
    BOOL CutFace(UINT nIDBitmap, const RECT& rcSource, const SIZE* pScale, HBITMAP& hFace);
    // Sets the reaction to the mouse on (state Normal) or off (state Disabled) and repaints.
    void EnableButton(BOOL bEnable);
    // Sets the tooltip's text from the string table; a missing or empty string does nothing.
    void SetToolTipText(UINT nID, BOOL bActivate);
    // Sets the tooltip's text and activation; a null text does nothing.
    void SetToolTipText(LPCSTR lpszText, BOOL bActivate);
    // Activates or deactivates a tooltip that has its text; does nothing before that.
    void ActivateToolTip(BOOL bActivate);

    // The keyboard holds the button through the same state, faces and report as the mouse.
    // PressFromKey takes an enabled button that shows and is not pressed already (TRUE when it
    // did); ReleaseFromKey reports the release of a pressed button and leaves it with the face
    // the pointer gives it; CancelPress returns a pressed button to its normal face and reports
    // nothing, as the pointer leaving a pressed button does.
    BOOL PressFromKey();
    void ReleaseFromKey();
    void CancelPress();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // Relays the message to the tooltip, except a mouse move, which OnMouseMove relays; the
    // base's result.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Open to the creators, which name the face that CutFace fills. CreateButton sets them all
    // again; the values here only keep a button that was never created consistent.
    HBITMAP m_hFaceNormal = nullptr;
    HBITMAP m_hFacePressed = nullptr;
    HBITMAP m_hFaceHover = nullptr;
    HBITMAP m_hFaceDisabled = nullptr;
    BOOL m_bEnabled = TRUE;
    int m_nState = STATE_NORMAL;
    int m_nFaceWidth = 0;
    int m_nFaceHeight = 0;
    int m_nCallbackValue = 0;
    ButtonCallback m_pfnCallback = nullptr;
    void* m_pCallbackContext = nullptr;
    CToolTipCtrl m_toolTip;

protected:
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnDestroy();
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // Invalidates the whole button with erasing, so it is drawn again with its current face.
    void Repaint();
    // Creates the tooltip window, inactive, if it does not exist yet.
    void EnsureToolTip();
    void FireCallback(int nKind);
    // The press and the release, whoever makes them: FALSE when the button takes no press.
    BOOL BeginPress();
    void EndPress(int nStateAfter);
};
