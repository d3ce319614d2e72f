// A property page as the framework's property frame drives it: it describes itself, makes its
// window inside the frame's and applies what was edited. Of the platform's page interface only
// these calls exist here; page sites, the edited objects, help, accelerators and dirty state are
// left out (the pages of this system edit no property).
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"
#include "platform/sys/windef.h"

inline constexpr IID IID_IPropertyPage = MakeGuid("{B196B28D-BAB4-101A-B69C-00AA00341D07}");

struct PROPPAGEINFO {
    ULONG cb;      // sizeof(PROPPAGEINFO)
    BSTR pszTitle; // the tab's text; the caller frees it with SysFreeString
    SIZE size;     // the page's size in pixels
};

class IPropertyPage : public IUnknown {
public:
    // S_OK with the page's title and size in *pPageInfo.
    virtual HRESULT GetPageInfo(PROPPAGEINFO* pPageInfo) = 0;
    // S_OK once the page's window exists as a child of hWndParent (a framework window) at
    // *pRect, shown; E_INVALIDARG without them, E_FAIL when it cannot be made.
    virtual HRESULT Activate(HWND hWndParent, LPCRECT pRect, BOOL bModal) = 0;
    // S_OK once the page's window is gone.
    virtual HRESULT Deactivate() = 0;
    // S_OK once what the page shows is applied to the objects it edits.
    virtual HRESULT Apply() = 0;
};
