// The one way the skin widgets show a bitmap and load a background picture.
#pragma once

#include "platform/afx/afxwin.h"

// Copies (0, 0)-(nWidth, nHeight) of hBitmap to (0, 0) of pDC through a compatible memory
// context, restoring the context's previous bitmap. A null bitmap, or a context or selection
// that cannot be had, draws nothing.
void BlitBitmap(CDC* pDC, HBITMAP hBitmap, int nWidth, int nHeight);

// Bitmap nIDBitmap (low 16 bits) of the module's instance, as a device-independent section of
// exactly nWidth x nHeight pixels; null when it could not be loaded.
HBITMAP LoadBackgroundBitmap(UINT nIDBitmap, int nWidth, int nHeight);
