#include "net/server_address.h"

#include "platform/sys/host_lookup.h"

#include <arpa/inet.h>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace {

// Only an ASCII letter starts a name; digits, punctuation and bytes above 127 start an address
// that is taken as written.
bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Reads the port as the C library's atoi would: leading blanks, one sign, digits up to the
// first other character. Values beyond the integer's range are clamped rather than left
// undefined; there is no port range check.
int ParsePort(const char* p) {
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > kLimit)
            value = kLimit;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT32_MAX ? INT32_MAX : static_cast<int>(value);
}

void CopyPiece(const char* from, size_t length, char* out) {
    std::memcpy(out, from, length);
    out[length] = '\0';
}

} // namespace

int ParseServerAddress(const char* strText, char* strAddr, int* piPort, char* strUser, char* strPwd,
                       char* strHostName) {
    assert(strAddr != nullptr && piPort != nullptr);
    if (strText == nullptr || strText[0] == '\0')
        return -1;

    const char* at = std::strchr(strText, '@');
    const char* firstColon = std::strchr(strText, ':');
    const char* host = strText;
    const char* portColon = firstColon;
    const char* user = "";
    size_t userLength = 0;
    const char* pwd = "";
    size_t pwdLength = 0;
    if (at != nullptr) {
        // Credentials only when the first colon stands before the "@": in "name@host:81" that
        // colon is the port's, and a name written without a password is dropped.
        if (firstColon != nullptr && firstColon < at) {
            user = strText;
            userLength = static_cast<size_t>(firstColon - strText);
            pwd = firstColon + 1;
            pwdLength = static_cast<size_t>(at - pwd);
        }
        host = at + 1;
        portColon = std::strchr(host, ':');
    }
    const size_t hostLength =
        portColon != nullptr ? static_cast<size_t>(portColon - host) : std::strlen(host);
    const bool isName = IsNameStart(host[0]);

    // A piece that does not fit fails the whole call: a cut user name or address would be
    // silently wrong, and the caller's buffers have exactly these capacities.
    char name[256];
    if ((strUser != nullptr && userLength >= SERVER_USER_SIZE) ||
        (strPwd != nullptr && pwdLength >= SERVER_PWD_SIZE) ||
        (!isName && hostLength >= SERVER_ADDR_SIZE) ||
        (isName && strHostName != nullptr && hostLength >= SERVER_HOST_NAME_SIZE) ||
        (isName && hostLength >= sizeof name))
        return -1;

    if (strUser != nullptr)
        CopyPiece(user, userLength, strUser);
    if (strPwd != nullptr)
        CopyPiece(pwd, pwdLength, strPwd);
    *piPort = portColon != nullptr ? ParsePort(portColon + 1) : 80;

    if (!isName) {
        CopyPiece(host, hostLength, strAddr);
        return 0;
    }

    CopyPiece(host, hostLength, name);
    const hostent* entry = winsock::gethostbyname(name);
    if (entry == nullptr || entry->h_addrtype != AF_INET || entry->h_length != sizeof(in_addr) ||
        entry->h_addr_list == nullptr || entry->h_addr_list[0] == nullptr)
        return -1;
    // The lookup's storage is reused by the thread's next lookup: copy the address out now.
    in_addr address;
    std::memcpy(&address, entry->h_addr_list[0], sizeof address);
    char dotted[INET_ADDRSTRLEN];
    if (inet_ntop(AF_INET, &address, dotted, sizeof dotted) == nullptr)
        return -1;
    CopyPiece(dotted, std::strlen(dotted), strAddr);
    if (strHostName != nullptr)
        CopyPiece(name, hostLength, strHostName);
    return 0;
}

int RefreshServerAddressText(const char* strHostName, char* strAddr, size_t addrSize) {
    assert(strAddr != nullptr && addrSize > 0);
    strAddr[0] = '\0';
    if (strHostName == nullptr)
        return -1;
    const size_t length = strnlen(strHostName, SERVER_HOST_NAME_SIZE);
    if (length >= SERVER_HOST_NAME_SIZE)
        return -1;

    char work[SERVER_HOST_NAME_SIZE] = {};
    std::memcpy(work, strHostName, length);
    char addr[SERVER_ADDR_SIZE] = {};
    int port = 0;
    char user[SERVER_USER_SIZE] = {};
    char pwd[SERVER_PWD_SIZE] = {};
    char name[SERVER_HOST_NAME_SIZE] = {};
    if (ParseServerAddress(work, addr, &port, user, pwd, name) != 0)
        return -1;
    const size_t addrLength = std::strlen(addr);
    if (addrLength >= addrSize)
        return -1;
    std::memcpy(strAddr, addr, addrLength + 1);
    return 0;
}
