#include "host/host_client_site.h"

ComPtr<HostClientSite> HostClientSite::create(ComPtr<PageBrowser> browser) {
    return ComPtr<HostClientSite>(new HostClientSite(std::move(browser)));
}

HRESULT HostClientSite::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IOleClientSite) {
        *ppvObject = static_cast<IOleClientSite*>(this);
    } else if (riid == IID_IServiceProvider) {
        *ppvObject = static_cast<IServiceProvider*>(this);
    } else {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG HostClientSite::AddRef() {
    return ++refs_;
}

ULONG HostClientSite::Release() {
    const ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT HostClientSite::QueryService(REFGUID guidService, REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr)
        return E_POINTER;
    *ppvObject = nullptr;
    if (!(guidService == SID_SWebBrowserApp) || !browser_)
        return E_NOINTERFACE;
    return browser_->QueryInterface(riid, ppvObject);
}
