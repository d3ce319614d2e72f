#include "control/address_settlement.h"

#include "net/page_address.h"
#include "net/proxy_setting.h"
#include "net/server_address.h"

namespace {

// The text a page typed as an address, without a leading "http://" (lower case, at the very
// start only) and without everything from the first "/" on.
CString StripSchemeAndPath(const std::string& typed) {
    const CString whole(typed);
    CString text = whole.Find("http://") == 0 ? whole.Mid(7) : whole;
    const int slash = text.Find('/');
    return slash >= 0 ? text.Left(slash) : text;
}

// What ParseServerAddress gives for a DVR address, in buffers cleared before the call.
struct ParsedServerAddress {
    char strAddr[SERVER_ADDR_SIZE] = {};
    int iPort = 0;
    char strUser[SERVER_USER_SIZE] = {};
    char strPwd[SERVER_PWD_SIZE] = {};
    char strHostName[SERVER_HOST_NAME_SIZE] = {};

    // 0 when text parsed and its host, if a name, was found; -1 otherwise.
    int Parse(const char* text) {
        return ParseServerAddress(text, strAddr, &iPort, strUser, strPwd, strHostName);
    }
};

} // namespace

const char* SettleServerAddress(IWebBrowser2* pWebBrowser, ConnectionSettings& settings,
                                CString& hostName) {
    ParsedServerAddress parsed;
    if (!settings.strIpAddr.empty()) {
        if (parsed.Parse(StripSchemeAndPath(settings.strIpAddr)) != 0) {
            settings.strIpAddr.clear();
            return "Bad URL format";
        }
    } else {
        // The DVR that served the page is the one to control.
        char pageHost[PAGE_HOST_SIZE] = {};
        if (GetPageHost(pWebBrowser, pageHost, sizeof pageHost) != 1 || parsed.Parse(pageHost) != 0)
            return nullptr;
    }

    hostName = parsed.strHostName[0] != '\0' ? parsed.strHostName : parsed.strAddr;
    settings.strIpAddr = parsed.strAddr;
    // Only a port the page left at its default gives way to the one in the address.
    if (settings.iHttpPort == kDefaultHttpPort)
        settings.iHttpPort = parsed.iPort;
    if (parsed.strUser[0] != '\0')
        settings.strUserID = parsed.strUser;
    if (parsed.strPwd[0] != '\0')
        settings.strUserPWD = parsed.strPwd;
    return nullptr;
}

const char* SettleProxyAddress(ConnectionSettings& settings) {
    char addr[SERVER_ADDR_SIZE] = {};
    int port = 0;
    if (!settings.strIpAddrProxy.empty()) {
        if (ParseServerAddress(StripSchemeAndPath(settings.strIpAddrProxy), addr, &port, nullptr,
                               nullptr, nullptr) != 0) {
            settings.strIpAddrProxy.clear();
            return "Bad Web Proxy URL format";
        }
        settings.strIpAddrProxy = addr;
        // A typed proxy without a port means 80, not the property's default.
        if (settings.iHttpPortProxy == kDefaultHttpPortProxy)
            settings.iHttpPortProxy = port;
        return nullptr;
    }

    // The browser's own setting names its port, whatever the page set.
    char entry[PROXY_ENTRY_SIZE] = {};
    ReadHttpProxyEntry(entry, sizeof entry);
    if (ParseServerAddress(entry, addr, &port, nullptr, nullptr, nullptr) != 0)
        return nullptr;
    settings.strIpAddrProxy = addr;
    settings.iHttpPortProxy = port;
    return nullptr;
}
