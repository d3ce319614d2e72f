// Address texts of the DVR and the proxy ("user:password@host:port") turned into a dotted IPv4
// address and a port, with the host name looked up when the host is written as a name.
#pragma once

#include <cstddef>

// Capacities of ParseServerAddress's outputs, terminator included.
constexpr size_t SERVER_ADDR_SIZE = 20;
constexpr size_t SERVER_USER_SIZE = 12;
constexpr size_t SERVER_PWD_SIZE = 12;
constexpr size_t SERVER_HOST_NAME_SIZE = 128;

// 0 on success; -1 when strText is null or empty, when a piece does not fit its output, or when
// the host is a name that is not found. strAddr (SERVER_ADDR_SIZE bytes) and piPort are
// required; strUser, strPwd (SERVER_USER_SIZE, SERVER_PWD_SIZE) and strHostName
// (SERVER_HOST_NAME_SIZE) may be null. strHostName is written only when a lookup was made.
// After -1 no output is meaningful.
int ParseServerAddress(const char* strText, char* strAddr, int* piPort, char* strUser, char* strPwd,
                       char* strHostName);

// Looks the kept DVR host (a name or a dotted address) up again. 0 with the address in
// strAddr; -1 with strAddr empty when the host is empty, longer than 127 characters, not
// found, or its address does not fit addrSize. Touches no shared state, so the caller holds
// its settings lock only to copy strHostName in and to store strAddr afterwards.
int RefreshServerAddressText(const char* strHostName, char* strAddr, size_t addrSize);
