// The hosting browser as the control reaches it through its site's service provider: the
// IWebBrowser2 of the page on show, which reports the page's address.
#pragma once

#include "host/com_ptr.h"
#include "platform/com/com_object.h"
#include "platform/com/web_browser.h"

#include <string>

class PageBrowser final : public ComObject<IWebBrowser2, IID_IWebBrowser2> {
public:
    // A browser showing the page at location_url (UTF-8, reported exactly as given), with one
    // reference for the caller.
    static ComPtr<PageBrowser> create(std::string location_url);

    HRESULT get_LocationURL(BSTR* pbstrLocationURL) override;

private:
    explicit PageBrowser(std::string location_url) : location_url_(std::move(location_url)) {}
    ~PageBrowser() = default;

    const std::string location_url_;
};
