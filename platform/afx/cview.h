// CView: a child window that draws through OnDraw and owns itself: the object deletes itself
// once its window is gone, so whoever made it only forgets it.
#pragma once

#include "platform/afx/cwnd.h"

// The child identifier of a frame's first view.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
protected:
    CView() = default;

    // Paints the view; WM_PAINT calls it with the paint context. Draws nothing here.
    virtual void OnDraw(CDC* pDC);

    void OnPaint();
    // Deletes the object.
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()
};
