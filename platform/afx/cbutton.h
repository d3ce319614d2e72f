// CButton: the framework's object over the standard "BUTTON" window. Its default processing is
// the class's own: a press captures the mouse, a release lets it go and notifies the parent.
#pragma once

#include "platform/afx/cwnd.h"
#include "platform/win/controls.h"

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton() = default;

    // Nonzero when the button window was made as a child of pParentWnd.
    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Draws an owner-drawn (BS_OWNERDRAW) button; the framework calls it when the button asks
    // its parent to draw it. Draws nothing here.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
