// Result codes of the component layer as the container prints them for a person: the code in
// hexadecimal, and what the common ones mean.
#pragma once

#include "platform/com/hresult.h"

#include <string>

// "0x" and eight lower-case hexadecimal digits: "0x80040154".
std::string hresult_hex(HRESULT hr);

// The code in hexadecimal followed by its name and meaning, or for a code without a name, its
// kind and facility:
// "0x80040154 (REGDB_E_CLASSNOTREG: class not registered)".
std::string hresult_text(HRESULT hr);
