// Standard Base64 (RFC 4648: "+" and "/", "=" padding, no line breaks), as HTTP Basic
// credentials carry it.
#pragma once

#include <string>
#include <string_view>

// Writes the 4 * ceil(length / 3) characters encoding length bytes of source, and a NUL, to
// destination, which must hold them; a length of 0 or less gives "".
// No result.
void Base64Encode(const unsigned char* source, char* destination, int length);

// The Base64 text of the bytes of text, without a NUL.
std::string Base64EncodeString(std::string_view text);
