// An object active in place inside its container's window: moved and deactivated by the
// container. Interface deactivation and undo are left out.
#pragma once

#include "platform/com/ole_window.h"

inline constexpr IID IID_IOleInPlaceObject = MakeGuid("{00000113-0000-0000-C000-000000000046}");

class IOleInPlaceObject : public IOleWindow {
public:
    // S_OK once the object is no longer active in place: its window is gone.
    virtual HRESULT InPlaceDeactivate() = 0;
    // S_OK once the object's window lies at *lprcPosRect, shown only within *lprcClipRect,
    // both in the parent's client coordinates.
    virtual HRESULT SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) = 0;
};
