// A container's client site for tests that embed a control. With a page address it offers the
// browser service, which answers with that address; without one it has no service provider.
#pragma once

#include "platform/com/client_site.h"
#include "platform/com/service_provider.h"
#include "platform/com/web_browser.h"

#include <optional>
#include <string>

namespace nalvtest {

// Lives on the test's stack and only counts references, so a test can see that a control let go
// of every one it took.
class TestSite : public IOleClientSite, public IServiceProvider, public IWebBrowser2 {
public:
    explicit TestSite(std::optional<std::string> pageUrl) : m_pageUrl(std::move(pageUrl)) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG Release() override { return static_cast<ULONG>(--refs); }
    HRESULT QueryService(REFGUID guidService, REFIID riid, void** ppv) override;
    HRESULT get_LocationURL(BSTR* pbstrLocationURL) override;

    int refs = 0;

private:
    std::optional<std::string> m_pageUrl;
};

} // namespace nalvtest
