#include "net/page_address.h"

#include "platform/com/service_provider.h"

#include <cstring>

namespace {

// The page address is read as 8-bit text of at most this many characters.
constexpr UINT kLocationUnits = 128;

} // namespace

IWebBrowser2* GetWebBrowser(IOleClientSite* pClientSite) {
    if (pClientSite == nullptr)
        return nullptr;
    IServiceProvider* pProvider = nullptr;
    if (FAILED(pClientSite->QueryInterface(IID_IServiceProvider,
                                           reinterpret_cast<void**>(&pProvider))) ||
        pProvider == nullptr)
        return nullptr;
    IWebBrowser2* pBrowser = nullptr;
    const HRESULT hr = pProvider->QueryService(SID_SWebBrowserApp, IID_IWebBrowser2,
                                               reinterpret_cast<void**>(&pBrowser));
    pProvider->Release();
    if (FAILED(hr))
        return nullptr;
    return pBrowser;
}

int GetPageHost(IWebBrowser2* pWebBrowser, char* strHost, size_t hostSize) {
    if (hostSize > 0)
        std::memset(strHost, 0, hostSize);
    if (pWebBrowser == nullptr)
        return 0;

    // A failed read leaves the string null, which reads as an empty address below.
    BSTR bstrLocation = nullptr;
    pWebBrowser->get_LocationURL(&bstrLocation);
    char work[kLocationUnits + 1] = {};
    UINT units = SysStringLen(bstrLocation);
    if (units > kLocationUnits)
        units = kLocationUnits;
    for (UINT i = 0; i < units; ++i) {
        work[i] = static_cast<char>(bstrLocation[i] & 0xFF);
        if (work[i] == '\0')
            break;
    }
    SysFreeString(bstrLocation);

    // The DVR serves its page over plain HTTP; any other scheme says nothing about where the
    // DVR is.
    const char scheme[] = "http://";
    if (std::strncmp(work, scheme, sizeof scheme - 1) != 0)
        return 0;
    const char* host = work + sizeof scheme - 1;
    for (size_t i = 0; host[i] != '\0' && host[i] != '/' && i + 1 < hostSize; ++i)
        strHost[i] = host[i];
    return 1;
}
