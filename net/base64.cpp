/*
 * Packs three bytes at a time into a 24-bit group and writes it as four 6-bit alphabet indices.
 */
#include "net/base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

void Base64Encode(const unsigned char* source, char* destination, int length) {
    char* out = destination;
    for (int i = 0; i < length; i += 3) {
        const int left = length - i;
        // Missing bytes count as zero: the single byte 77 gives 0x4D0000, indices 19 and 16, hence
        // "TQ==".
        const unsigned group = (source[i] << 16) | (left > 1 ? source[i + 1] << 8 : 0) |
                               (left > 2 ? source[i + 2] : 0);
        *out++ = kAlphabet[(group >> 18) & 63];
        *out++ = kAlphabet[(group >> 12) & 63];
        *out++ = left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        *out++ = left > 2 ? kAlphabet[group & 63] : '=';
    }
    *out = '\0';
}

std::string Base64EncodeString(std::string_view text) {
    // One extra char takes the encoder's NUL and is popped afterwards: 4 bytes need 9, and 8 are
    // returned.
    std::string encoded(4 * ((text.size() + 2) / 3) + 1, '\0');
    Base64Encode(reinterpret_cast<const unsigned char*>(text.data()), encoded.data(),
                 static_cast<int>(text.size()));
    encoded.pop_back();
    return encoded;
}
