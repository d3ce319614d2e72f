// Globally unique identifiers, with the registry's "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" form.
#pragma once

#include <cstdint>
#include <cstring>

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];

    friend bool operator==(const GUID& a, const GUID& b) {
        return std::memcmp(&a, &b, sizeof(GUID)) == 0;
    }
};

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline constexpr GUID GUID_NULL{};
inline constexpr IID IID_NULL{};

namespace guid_detail {
constexpr int HexValue(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}
} // namespace guid_detail

// Parses the 36-character form, with or without braces, in either case. False for anything else.
constexpr bool GuidFromString(const char* text, GUID* out) {
    if (text == nullptr)
        return false;
    int len = 0;
    while (text[len] != '\0' && len < 40)
        ++len;
    const bool braces = len == 38 && text[0] == '{' && text[37] == '}';
    if (!braces && len != 36)
        return false;
    const char* p = braces ? text + 1 : text;
    uint8_t bytes[16] = {};
    int nibble = 0;
    for (int i = 0; i < 36; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (p[i] != '-')
                return false;
            continue;
        }
        const int v = guid_detail::HexValue(p[i]);
        if (v < 0)
            return false;
        bytes[nibble / 2] = static_cast<uint8_t>((bytes[nibble / 2] << 4) | v);
        ++nibble;
    }
    GUID g{};
    g.Data1 = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
              bytes[3];
    g.Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    g.Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = bytes[8 + i];
    *out = g;
    return true;
}

// A GUID from a literal known to be well formed, at compile time.
consteval GUID MakeGuid(const char* text) {
    GUID g{};
    if (!GuidFromString(text, &g))
        throw "malformed GUID literal";
    return g;
}

// Writes "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper case) into out, which holds 39 bytes.
void GuidToString(const GUID& g, char out[39]);
