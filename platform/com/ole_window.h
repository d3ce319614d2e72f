// An embedded object that has a window of its own. Context help is left out.
#pragma once

#include "platform/com/unknown.h"
#include "platform/sys/windef.h"

inline constexpr IID IID_IOleWindow = MakeGuid("{00000114-0000-0000-C000-000000000046}");

class IOleWindow : public IUnknown {
public:
    // S_OK with the object's window in *phwnd; E_FAIL, with null, while it has none.
    virtual HRESULT GetWindow(HWND* phwnd) = 0;
};
