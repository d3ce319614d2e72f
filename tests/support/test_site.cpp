/*
 * Answers a control's queries as its site and leads it to the page address: QueryInterface gives
 * the service provider, QueryService the browser, and get_LocationURL the text. Both query methods
 * add a reference on success, which the control must release for refs to return to zero.
 */
#include "tests/support/test_site.h"

namespace nalvtest {

HRESULT TestSite::QueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IOleClientSite) {
        *ppv = static_cast<IOleClientSite*>(this);
    } else if (riid == IID_IServiceProvider && m_pageUrl) {
        *ppv = static_cast<IServiceProvider*>(this);
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

HRESULT TestSite::QueryService(REFGUID guidService, REFIID riid, void** ppv) {
    *ppv = nullptr;
    if (!(guidService == SID_SWebBrowserApp) || !(riid == IID_IWebBrowser2))
        return E_NOINTERFACE;
    *ppv = static_cast<IWebBrowser2*>(this);
    AddRef();
    return S_OK;
}

HRESULT TestSite::get_LocationURL(BSTR* pbstrLocationURL) {
    *pbstrLocationURL = BstrFromUtf8(m_pageUrl.value_or(""));
    return S_OK;
}

} // namespace nalvtest
