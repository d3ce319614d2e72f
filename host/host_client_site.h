// The container's client site for the one control it embeds. Through IServiceProvider it
// offers the web-browser service, so the control can read the address of its page.
#pragma once

#include "host/com_ptr.h"
#include "host/page_browser.h"
#include "platform/com/client_site.h"
#include "platform/com/service_provider.h"

#include <atomic>

class HostClientSite final : public IOleClientSite, public IServiceProvider {
public:
    // A site that offers browser as SID_SWebBrowserApp, with one reference for the caller.
    static ComPtr<HostClientSite> create(ComPtr<PageBrowser> browser);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // S_OK with the browser for SID_SWebBrowserApp, asked as IWebBrowser2 or IUnknown;
    // E_NOINTERFACE, with null, for another interface or another service.
    HRESULT QueryService(REFGUID guidService, REFIID riid, void** ppvObject) override;

private:
    explicit HostClientSite(ComPtr<PageBrowser> browser) : browser_(std::move(browser)) {}
    ~HostClientSite() = default;

    std::atomic<ULONG> refs_{1};
    const ComPtr<PageBrowser> browser_;
};
