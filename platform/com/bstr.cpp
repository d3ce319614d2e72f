/*
 * Converts text between UTF-8 and length-prefixed UTF-16 strings and manages the memory those
 * strings live in. A block holds a 32-bit byte count, the characters and a zero unit, while
 * callers get a pointer to the characters, so allocating, measuring and freeing must agree on the
 * step back to the block's start. The conversions work one code point at a time, through
 * DecodeUtf8 on the way in and EncodeUtf8 on the way out.
 */
#include "platform/com/bstr.h"

#include <cctype>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kPrefixBytes = sizeof(uint32_t);
constexpr char32_t kReplacement = 0xFFFD;

// The byte count must fit the 32-bit prefix together with the prefix and the terminator.
constexpr UINT kMaxUnits = (UINT32_MAX - kPrefixBytes - sizeof(OLECHAR)) / sizeof(OLECHAR);

// Valid only for a non-null pointer that SysAllocStringLen returned: the bytes before any other
// text are no length, and free needs the address malloc gave.
unsigned char* BlockOf(BSTR s) {
    return reinterpret_cast<unsigned char*>(s) - kPrefixBytes;
}

// Decodes one code point from text at i and advances i; a malformed sequence gives the
// replacement character and consumes only its first byte.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes. It refuses overlong forms: E0 80 AF
    // decodes to 0x2F, below 0x800.
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // The lead and all its continuation bytes must be left, or the loop below would read past the
    // text: a final E2 82 leaves 2 bytes with extra at 2 and is refused.
    if (text.size() - i <= static_cast<size_t>(extra)) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += 1 + extra;
    return cp;
}

// Does not check cp, so callers must replace lone surrogates first, as BstrToUtf8 does.
void EncodeUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
    if (ui > kMaxUnits)
        return nullptr;
    // Cannot overflow after the limit check; three units give 6 bytes in a block of 4 + 6 + 2 =
    // 12.
    const uint32_t bytes = ui * static_cast<uint32_t>(sizeof(OLECHAR));
    auto* block = static_cast<unsigned char*>(std::malloc(kPrefixBytes + bytes + sizeof(OLECHAR)));
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, &bytes, kPrefixBytes);
    BSTR s = reinterpret_cast<BSTR>(block + kPrefixBytes);
    if (strIn != nullptr)
        std::memcpy(s, strIn, bytes);
    else
        std::memset(s, 0, bytes);
    s[ui] = 0;
    return s;
}

BSTR SysAllocString(const OLECHAR* psz) {
    if (psz == nullptr)
        return nullptr;
    UINT n = 0;
    while (psz[n] != 0)
        ++n;
    return SysAllocStringLen(psz, n);
}

void SysFreeString(BSTR bstrString) {
    if (bstrString != nullptr)
        std::free(BlockOf(bstrString));
}

UINT SysStringLen(BSTR bstrString) {
    if (bstrString == nullptr)
        return 0;
    uint32_t bytes = 0;
    std::memcpy(&bytes, BlockOf(bstrString), kPrefixBytes);
    return bytes / sizeof(OLECHAR);
}

BSTR BstrFromUtf8(std::string_view text) {
    std::vector<OLECHAR> units;
    units.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char32_t cp = DecodeUtf8(text, i);
        // Beyond 16 bits a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, whose upper
        // bits 0x3D give D83D and lower ten bits 0x200 give DE00.
        if (cp >= 0x10000) {
            units.push_back(static_cast<OLECHAR>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<OLECHAR>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<OLECHAR>(cp));
        }
    }
    // Checked before the cast to UINT, which could cut a huge size down to one that
    // SysAllocStringLen accepts.
    if (units.size() > kMaxUnits)
        return nullptr;
    return SysAllocStringLen(units.data(), static_cast<UINT>(units.size()));
}

std::string BstrToUtf8(BSTR bstrString) {
    const UINT n = SysStringLen(bstrString);
    std::string out;
    out.reserve(n);
    for (UINT i = 0; i < n; ++i) {
        const char16_t u = bstrString[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && bstrString[i + 1] >= 0xDC00 &&
            bstrString[i + 1] <= 0xDFFF) {
            EncodeUtf8(0x10000 + ((char32_t{u} - 0xD800) << 10) + (bstrString[i + 1] - 0xDC00),
                       out);
            // The low surrogate went out with its pair; without this step it would be seen again
            // as unpaired.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            EncodeUtf8(kReplacement, out);
        } else {
            EncodeUtf8(u, out);
        }
    }
    return out;
}

std::string OleStrToUtf8(LPCOLESTR text) {
    // A null text and a failed allocation both leave copy null, so both end as an empty result.
    BSTR copy = SysAllocString(text);
    std::string utf8 = BstrToUtf8(copy);
    SysFreeString(copy);
    return utf8;
}

bool OleNamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}
