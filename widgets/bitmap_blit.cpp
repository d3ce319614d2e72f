/*
 * Loads background pictures from the module's resources and copies bitmaps to a widget's context
 * through a short-lived memory context.
 */
#include "widgets/bitmap_blit.h"

void BlitBitmap(CDC* pDC, HBITMAP hBitmap, int nWidth, int nHeight) {
    CDC memDC;
    if (!memDC.CreateCompatibleDC(pDC))
        return;
    const HGDIOBJ hOldBitmap = memDC.SelectObject(hBitmap);
    if (hOldBitmap != nullptr) {
        pDC->BitBlt(0, 0, nWidth, nHeight, &memDC, 0, 0, SRCCOPY);
        // Putting the old bitmap back releases hBitmap, which cannot be deleted while selected.
        memDC.SelectObject(hOldBitmap);
    }
    memDC.DeleteDC();
}

HBITMAP LoadBackgroundBitmap(UINT nIDBitmap, int nWidth, int nHeight) {
    return static_cast<HBITMAP>(::LoadImageA(AfxGetInstanceHandle(),
                                             MAKEINTRESOURCEA(nIDBitmap & 0xFFFF), IMAGE_BITMAP,
                                             nWidth, nHeight, LR_CREATEDIBSECTION));
}
