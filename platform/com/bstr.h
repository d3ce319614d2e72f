// COM strings: UTF-16 text with its length in bytes stored just before the first character,
// and a terminating zero unit after the last, so it can also be read as plain wide text.
#pragma once

#include "platform/sys/types.h"

#include <string>
#include <string_view>

using OLECHAR = char16_t;
using BSTR = OLECHAR*;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

// A copy of the zero-terminated text psz; null for a null psz or when memory runs out.
BSTR SysAllocString(const OLECHAR* psz);

// A string of ui units copied from strIn, which may hold zero units; all zero when strIn is
// null. Null when memory runs out.
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);

// Frees a string from the calls above; null is ignored.
void SysFreeString(BSTR bstrString);

// The length in units, embedded zero units included; 0 for null.
UINT SysStringLen(BSTR bstrString);

// The UTF-8 text converted; each byte that does not start a well-formed sequence becomes
// U+FFFD. Null when memory runs out.
BSTR BstrFromUtf8(std::string_view text);

// The string as UTF-8; an unpaired surrogate becomes U+FFFD. Empty for null.
std::string BstrToUtf8(BSTR bstrString);

// The zero-terminated UTF-16 text as UTF-8 (a null text gives an empty one).
std::string OleStrToUtf8(LPCOLESTR text);

// Automation names (members, parameters, properties) compare without regard to ASCII case.
bool OleNamesEqual(std::string_view a, std::string_view b);
