// The hosting browser and the address of the page it shows, from which the DVR's address is
// taken when the page leaves it empty.
#pragma once

#include "platform/com/client_site.h"
#include "platform/com/web_browser.h"

#include <cstddef>

// The page host's capacity that the control provides, terminator included.
constexpr size_t PAGE_HOST_SIZE = 128;

// The browser, holding one reference that the caller releases; null when there is no client
// site, the site offers no service provider, or the provider refuses the browser service.
IWebBrowser2* GetWebBrowser(IOleClientSite* pClientSite);

// 1 when the page address begins with "http://", with the text between it and the next "/"
// (possibly empty) in strHost; 0 with strHost empty otherwise. Only the address's first 128
// characters count, and strHost (hostSize bytes, terminator included) is always terminated.
int GetPageHost(IWebBrowser2* pWebBrowser, char* strHost, size_t hostSize);
