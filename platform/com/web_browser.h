// The hosting browser as a control sees it: only the address of the page it shows.
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

inline constexpr IID IID_IWebBrowser2 = MakeGuid("{D30C1661-CDAF-11D0-8A3E-00C04FC9E26E}");

// The service under which a browser offers itself to the objects on its pages; it has the
// value of the browser application's interface id.
inline constexpr GUID SID_SWebBrowserApp = MakeGuid("{0002DF05-0000-0000-C000-000000000046}");

class IWebBrowser2 : public IUnknown {
public:
    // S_OK with *pbstrLocationURL a new string that the caller frees with SysFreeString; a
    // failure code with *pbstrLocationURL null.
    virtual HRESULT get_LocationURL(BSTR* pbstrLocationURL) = 0;
};
