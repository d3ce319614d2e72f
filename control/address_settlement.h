// How the control settles the DVR and proxy addresses when its window is made, inside a
// browser: a typed address is parsed (and its host looked up), an empty one is taken from the
// page's own host or the browser's proxy setting. The functions work on a copy of the
// settings, without the control's lock, since the lookups may take a while.
#pragma once

#include "command/connection_settings.h"
#include "platform/afx/afxwin.h"
#include "platform/com/web_browser.h"

// Settles strIpAddr, and with it iHttpPort (when the page left it at its default) and the user
// and password the address names. A typed address that cannot be used is emptied and the
// message for the user ("Bad URL format") returned; else null. Without a typed address the
// page's host is used, and a page from anywhere else, or a host that cannot be found, leaves the
// settings as they are. hostName receives the host as typed or served (the dotted address when
// that was all there was) whenever the address settled.
const char* SettleServerAddress(IWebBrowser2* pWebBrowser, ConnectionSettings& settings,
                                CString& hostName);

// Settles strIpAddrProxy and iHttpPortProxy: a typed proxy is parsed, a port it does not name
// being 80 (unless the page set one); without one the browser's own setting is used, port
// included. A typed proxy that cannot be used is emptied and "Bad Web Proxy URL format"
// returned; else null.
const char* SettleProxyAddress(ConnectionSettings& settings);
