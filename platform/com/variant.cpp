/*
 * Copies, clears and converts tagged values whose string or interface reference belongs to the
 * VARIANT holding it. VariantChangeType builds its result in a local VARIANT, through VariantCopy
 * for an equal kind and Convert for a different one, and replaces the destination once that has
 * succeeded. VariantCopy instead clears the destination first, so a failed string copy leaves it
 * empty. Clearing reads the old tag, so a destination must have been initialised before it is
 * passed in.
 */
#include "platform/com/variant.h"

#include "platform/com/dispatch.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace {

// A tag outside this list does not tell which union member is live, so the public calls refuse it
// before they free or copy anything. VT_VOID is absent and therefore refused.
bool IsKnownKind(VARTYPE vt) {
    return vt == VT_EMPTY || vt == VT_I4 || vt == VT_BSTR || vt == VT_DISPATCH || vt == VT_BOOL ||
           vt == VT_UNKNOWN;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Blanks go from the two ends only, so "1 2" keeps its inner blank and later fails as a number.
// Text made of blanks alone comes out empty.
std::string Trimmed(BSTR text) {
    std::string s = BstrToUtf8(text);
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && IsBlank(s[begin]))
        ++begin;
    while (end > begin && IsBlank(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

// Parses an optionally signed decimal number. The digits are accumulated in 64 bits and
// checked after each one, so that no length of input can overflow the accumulator.
HRESULT ParseLong(BSTR text, LONG* out) {
    const std::string s = Trimmed(text);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // Empty text or a lone sign is a mismatch, not zero; this differs from a VT_EMPTY source,
    // which converts to 0.
    if (i == s.size())
        return DISP_E_TYPEMISMATCH;
    int64_t value = 0;
    bool overflow = false;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return DISP_E_TYPEMISMATCH;
        // After an overflow the sum stops growing but the scan goes on, so a stray character
        // further along still gives DISP_E_TYPEMISMATCH.
        if (!overflow) {
            value = value * 10 + (s[i] - '0');
            // The sign is applied later, so the limit here is one above INT32_MAX: 2147483648 must
            // survive for "-2147483648" to be accepted, and without the minus the range test below
            // refuses it.
            overflow = value > int64_t{INT32_MAX} + 1;
        }
    }
    if (negative)
        value = -value;
    if (overflow || value > INT32_MAX || value < INT32_MIN)
        return DISP_E_OVERFLOW;
    *out = static_cast<LONG>(value);
    return S_OK;
}

HRESULT ParseBool(BSTR text, VARIANT_BOOL* out) {
    const std::string s = Trimmed(text);
    if (OleNamesEqual(s, "true")) {
        *out = VARIANT_TRUE;
        return S_OK;
    }
    if (OleNamesEqual(s, "false")) {
        *out = VARIANT_FALSE;
        return S_OK;
    }
    // Text that is neither word must be a number: "2" gives VARIANT_TRUE, while "3000000000" fails
    // with DISP_E_OVERFLOW although it is not zero.
    LONG number = 0;
    const HRESULT hr = ParseLong(text, &number);
    if (FAILED(hr))
        return hr;
    *out = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT TextValue(const std::string& text, VARIANT* out) {
    out->vt = VT_BSTR;
    out->bstrVal = BstrFromUtf8(text);
    return out->bstrVal != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Converts src into the empty VARIANT out; out is left empty on failure.
HRESULT Convert(const VARIANT& src, USHORT flags, VARTYPE vt, VARIANT* out) {
    switch (vt) {
    case VT_I4:
        // Tag and zero are set up front, so an empty source can return at once. A failed parse has
        // to put the tag back to VT_EMPTY.
        out->vt = VT_I4;
        out->lVal = 0;
        if (src.vt == VT_EMPTY)
            return S_OK;
        if (src.vt == VT_BOOL) {
            // A nonzero boolVal other than VARIANT_TRUE, such as 1, also becomes -1.
            out->lVal = src.boolVal != VARIANT_FALSE ? -1 : 0;
            return S_OK;
        }
        if (src.vt == VT_BSTR) {
            const HRESULT hr = ParseLong(src.bstrVal, &out->lVal);
            if (FAILED(hr))
                out->vt = VT_EMPTY;
            return hr;
        }
        break;
    case VT_BOOL:
        out->vt = VT_BOOL;
        out->boolVal = VARIANT_FALSE;
        if (src.vt == VT_EMPTY)
            return S_OK;
        if (src.vt == VT_I4) {
            out->boolVal = src.lVal != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        }
        if (src.vt == VT_BSTR) {
            const HRESULT hr = ParseBool(src.bstrVal, &out->boolVal);
            if (FAILED(hr))
                out->vt = VT_EMPTY;
            return hr;
        }
        break;
    case VT_BSTR:
        if (src.vt == VT_EMPTY)
            return TextValue("", out);
        if (src.vt == VT_I4)
            return TextValue(std::to_string(src.lVal), out);
        if (src.vt == VT_BOOL) {
            const bool truth = src.boolVal != VARIANT_FALSE;
            if ((flags & VARIANT_ALPHABOOL) != 0)
                return TextValue(truth ? "True" : "False", out);
            return TextValue(truth ? "-1" : "0", out);
        }
        break;
    default:
        break;
    }
    // Pairs without a conversion, such as VT_DISPATCH to VT_I4, arrive here after their case has
    // already set the tag, so it is reset.
    VariantInit(out);
    return DISP_E_TYPEMISMATCH;
}

} // namespace

// Releases nothing: used on a VARIANT that still owns a string or a reference, it would leak it.
void VariantInit(VARIANT* pvarg) {
    pvarg->vt = VT_EMPTY;
    pvarg->wReserved1 = 0;
    pvarg->wReserved2 = 0;
    pvarg->wReserved3 = 0;
    pvarg->punkVal = nullptr;
}

HRESULT VariantClear(VARIANT* pvarg) {
    if (pvarg == nullptr)
        return E_INVALIDARG;
    if (!IsKnownKind(pvarg->vt))
        return DISP_E_BADVARTYPE;
    if (pvarg->vt == VT_BSTR)
        SysFreeString(pvarg->bstrVal);
    else if (pvarg->vt == VT_UNKNOWN && pvarg->punkVal != nullptr)
        pvarg->punkVal->Release();
    else if (pvarg->vt == VT_DISPATCH && pvarg->pdispVal != nullptr)
        pvarg->pdispVal->Release();
    // Once the tag is VT_EMPTY, a second clear finds nothing to release.
    VariantInit(pvarg);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc) {
    if (pvargDest == nullptr || pvargSrc == nullptr)
        return E_INVALIDARG;
    // This must come before the clear, which would free the very string about to be copied.
    if (pvargDest == pvargSrc)
        return S_OK;
    if (!IsKnownKind(pvargSrc->vt))
        return DISP_E_BADVARTYPE;
    const HRESULT cleared = VariantClear(pvargDest);
    if (FAILED(cleared))
        return cleared;
    // The plain copy brings over the tag and the scalar kinds; a string or interface still needs
    // its own allocation or reference before the result may be stored.
    VARIANT copy = *pvargSrc;
    if (copy.vt == VT_BSTR && copy.bstrVal != nullptr) {
        copy.bstrVal = SysAllocStringLen(pvargSrc->bstrVal, SysStringLen(pvargSrc->bstrVal));
        if (copy.bstrVal == nullptr)
            return E_OUTOFMEMORY;
    } else if (copy.vt == VT_UNKNOWN && copy.punkVal != nullptr) {
        copy.punkVal->AddRef();
    } else if (copy.vt == VT_DISPATCH && copy.pdispVal != nullptr) {
        copy.pdispVal->AddRef();
    }
    *pvargDest = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT wFlags, VARTYPE vt) {
    if (pvargDest == nullptr || pvarSrc == nullptr)
        return E_INVALIDARG;
    // Checking the destination's kind here means the VariantClear below cannot fail, which is why
    // its result is not looked at.
    if (!IsKnownKind(pvarSrc->vt) || !IsKnownKind(vt) || !IsKnownKind(pvargDest->vt))
        return DISP_E_BADVARTYPE;
    VARIANT result;
    VariantInit(&result);
    const HRESULT hr =
        pvarSrc->vt == vt ? VariantCopy(&result, pvarSrc) : Convert(*pvarSrc, wFlags, vt, &result);
    if (FAILED(hr))
        return hr;
    // The source is read completely before the destination is released, so the two may be
    // one and the same VARIANT.
    VariantClear(pvargDest);
    *pvargDest = result;
    return S_OK;
}
