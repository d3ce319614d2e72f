#include "net/proxy_setting.h"

#include "platform/reg/registry.h"

#include <cstring>

namespace {

constexpr const char* kInternetSettings =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

} // namespace

int ReadProxySetting(char* strProxy, DWORD proxySize) {
    if (proxySize == 0)
        return 0;
    std::memset(strProxy, 0, proxySize);
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kInternetSettings, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return 0;

    int result = 0;
    DWORD type = 0;
    DWORD enable = 0;
    DWORD size = sizeof enable;
    DWORD textSize = proxySize;
    // Neither value's type is examined: the switch is whatever four bytes are stored, and the
    // text is only used when it ends inside the buffer.
    if (RegQueryValueExA(hKey, "ProxyEnable", nullptr, &type, reinterpret_cast<BYTE*>(&enable),
                         &size) == ERROR_SUCCESS &&
        enable == 1 &&
        RegQueryValueExA(hKey, "ProxyServer", nullptr, &type, reinterpret_cast<BYTE*>(strProxy),
                         &textSize) == ERROR_SUCCESS &&
        std::memchr(strProxy, '\0', proxySize) != nullptr)
        result = 1;
    RegCloseKey(hKey);
    if (result == 0)
        std::memset(strProxy, 0, proxySize);
    return result;
}

int FindBounded(const char* pBuffer, const char* strPattern, size_t count) {
    const size_t length = std::strlen(strPattern);
    if (count < length)
        return -1;
    // A match must end within the count as well, so nothing past the caller's bound is read.
    for (size_t at = 0; at + length <= count; ++at)
        if (std::memcmp(pBuffer + at, strPattern, length) == 0)
            return static_cast<int>(at);
    return -1;
}

int ReadHttpProxyEntry(char* strEntry, size_t entrySize) {
    if (entrySize == 0)
        return -1;
    std::memset(strEntry, 0, entrySize);
    char proxy[PROXY_TEXT_SIZE] = {};
    if (ReadProxySetting(proxy, sizeof proxy) != 1)
        return 0;
    // Only an entry for HTTP names the proxy that key commands may use; a single proxy for
    // every protocol, written without "http=", is not taken.
    const char key[] = "http=";
    const int at = FindBounded(proxy, key, sizeof proxy);
    if (at < 0)
        return 0;
    const char* entry = proxy + at + sizeof key - 1;
    const size_t length = std::strcspn(entry, ";");
    if (length >= entrySize)
        return -1;
    std::memcpy(strEntry, entry, length);
    return static_cast<int>(length);
}
