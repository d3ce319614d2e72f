/*
 * Hands the page's address to a COM caller as a BSTR, which by COM's rules the caller frees.
 */
#include "host/page_browser.h"

ComPtr<PageBrowser> PageBrowser::create(std::string location_url) {
    return ComPtr<PageBrowser>(new PageBrowser(std::move(location_url)));
}

HRESULT PageBrowser::get_LocationURL(BSTR* pbstrLocationURL) {
    if (pbstrLocationURL == nullptr)
        return E_POINTER;
    *pbstrLocationURL = BstrFromUtf8(location_url_);
    return *pbstrLocationURL != nullptr ? S_OK : E_OUTOFMEMORY;
}
