// The hosting browser as the control reaches it through its site's service provider: the
// IWebBrowser2 of the page on show, which reports the page's address.
#pragma once

#include "host/com_ptr.h"
#include "platform/com/web_browser.h"

#include <atomic>
#include <string>

class PageBrowser final : public IWebBrowser2 {
public:
    // A browser showing the page at location_url (UTF-8, reported exactly as given), with one
    // reference for the caller.
    static ComPtr<PageBrowser> create(std::string location_url);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT get_LocationURL(BSTR* pbstrLocationURL) override;

private:
    explicit PageBrowser(std::string location_url) : location_url_(std::move(location_url)) {}
    ~PageBrowser() = default;

    std::atomic<ULONG> refs_{1};
    const std::string location_url_;
};
