#include "host/page_browser.h"

ComPtr<PageBrowser> PageBrowser::create(std::string location_url) {
    return ComPtr<PageBrowser>(new PageBrowser(std::move(location_url)));
}

HRESULT PageBrowser::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IWebBrowser2) {
        *ppvObject = static_cast<IWebBrowser2*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG PageBrowser::AddRef() {
    return ++refs_;
}

ULONG PageBrowser::Release() {
    const ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT PageBrowser::get_LocationURL(BSTR* pbstrLocationURL) {
    if (pbstrLocationURL == nullptr)
        return E_POINTER;
    *pbstrLocationURL = BstrFromUtf8(location_url_);
    return *pbstrLocationURL != nullptr ? S_OK : E_OUTOFMEMORY;
}
