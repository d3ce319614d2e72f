// An object that draws its picture into a device context the container gives it, without its
// windows. Only drawing the content is here: target devices, continuation callbacks, colour
// sets, freezing and advise sinks are left out.
#pragma once

#include "platform/com/ole_object.h"

inline constexpr IID IID_IViewObject = MakeGuid("{0000010D-0000-0000-C000-000000000046}");

// The platform's rectangle of 32-bit coordinates; it has RECT's layout.
using RECTL = RECT;
using LPCRECTL = const RECTL*;

class IViewObject : public IUnknown {
public:
    // S_OK once the object's aspect dwDrawAspect is drawn into hdcDraw within *lprcBounds, in
    // the context's coordinates; DV_E_DVASPECT for an aspect other than DVASPECT_CONTENT,
    // DV_E_LINDEX for an lindex other than -1, E_INVALIDARG without a context or bounds.
    virtual HRESULT Draw(DWORD dwDrawAspect, LONG lindex, HDC hdcDraw, LPCRECTL lprcBounds) = 0;
};
