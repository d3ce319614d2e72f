// The current user's browser proxy setting, and the HTTP proxy entry picked out of it when the
// page leaves the proxy address empty.
#pragma once

#include "platform/sys/types.h"

#include <cstddef>

// The proxy text's and the entry's capacities that the control provides, terminator included.
constexpr size_t PROXY_TEXT_SIZE = 128;
constexpr size_t PROXY_ENTRY_SIZE = 128;

// 1 when ProxyEnable is 1 and ProxyServer fits strProxy (proxySize bytes) with its terminator;
// 0 otherwise, with strProxy empty.
int ReadProxySetting(char* strProxy, DWORD proxySize);

// The offset of the first occurrence of strPattern that lies wholly within the first count
// bytes of pBuffer, zero bytes included; -1 when there is none. An empty pattern is at 0.
int FindBounded(const char* pBuffer, const char* strPattern, size_t count);

// The length of the "http=" entry of the proxy setting, up to its ";" or the end, copied into
// strEntry (entrySize bytes, terminator included); 0 with strEntry empty when the proxy is off,
// unreadable or has no such entry; -1 with strEntry empty when the entry does not fit.
int ReadHttpProxyEntry(char* strEntry, size_t entrySize);
