// Automation values: a tagged VARIANT holding nothing, a 32-bit integer, a string, a truth value
// or an interface, with the calls that copy, clear and convert it.
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/hresult.h"
#include "platform/sys/types.h"

class IUnknown;
class IDispatch;

using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;
using USHORT = uint16_t;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// The kinds a VARIANT carries here. VT_VOID only describes a method without a result in a type
// library; a VARIANT never holds it.
constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_UNKNOWN = 13;
constexpr VARTYPE VT_VOID = 24;

// VariantChangeType: a truth value becomes "True"/"False" rather than "-1"/"0".
constexpr USHORT VARIANT_ALPHABOOL = 0x0002;

// The value belongs to the VARIANT: VariantClear frees the string or releases the interface.
struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        BSTR bstrVal;
        VARIANT_BOOL boolVal;
        IDispatch* pdispVal;
        IUnknown* punkVal;
    };
};
using VARIANTARG = VARIANT;

// Marks pvarg empty without looking at what it held.
void VariantInit(VARIANT* pvarg);

// S_OK with the value released and pvarg empty; DISP_E_BADVARTYPE, pvarg untouched, for a kind
// not listed above; E_INVALIDARG for null.
HRESULT VariantClear(VARIANT* pvarg);

// S_OK with pvargDest cleared and then holding its own copy of pvargSrc (a new string, or one
// more reference); DISP_E_BADVARTYPE for an unknown kind in either; E_OUTOFMEMORY, with
// pvargDest empty, when the string cannot be copied. Copying a VARIANT onto itself does nothing.
HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc);

// S_OK with pvargDest cleared and then holding pvarSrc converted to vt; pvargDest may be
// pvarSrc. Conversions: any kind to itself (a copy); empty to 0, "" or false; I4, BOOL and BSTR
// among each other, where text is an optionally signed decimal number surrounded by blanks, or
// "True"/"False" in any case for BOOL, and a truth value is -1 or 0 as a number and as text
// unless VARIANT_ALPHABOOL asks for "True"/"False". DISP_E_TYPEMISMATCH for text that is not
// such a number and for every other pair of kinds, DISP_E_OVERFLOW for a number outside 32 bits,
// DISP_E_BADVARTYPE for an unknown kind, E_OUTOFMEMORY; on failure pvargDest is unchanged.
HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT wFlags, VARTYPE vt);
