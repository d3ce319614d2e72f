/*
 * Holds a CPaintDC open around OnDraw; views must come from new, since PostNcDestroy deletes them.
 */
#include "platform/afx/cview.h"

#include "platform/afx/cpaint_dc.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CView::OnDraw(CDC*) {}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnDraw(&dc);
}

void CView::PostNcDestroy() {
    delete this;
}
