/*
 * Carries values between C++ types and VARIANTs, leaving type changes to VariantChangeType.
 * Results and packed arguments are first wrapped in a temporary VARIANT, which Convert then moves
 * or converts into the target. Unpacking runs the other way through a converted copy, so the
 * source VARIANT is left as it was. Throughout, each string has one owner, and a VARIANT that
 * gives its string away is emptied at once.
 */
#include "platform/afx/afx_dispatch_args.h"

#include <climits>

namespace {

// LONG is 32 bits here while long may be 64, so 2147483648 must be refused before a narrowing
// cast.
bool FitsLong32(long value) {
    return value >= INT32_MIN && value <= INT32_MAX;
}

// Moves *pvarValue into *pvar converted to vt, leaving *pvarValue empty either way.
HRESULT Convert(VARIANT* pvarValue, VARTYPE vt, VARIANT* pvar) {
    HRESULT hr = S_OK;
    if (pvarValue->vt == vt) {
        *pvar = *pvarValue;
        // The plain copy above handed over any string pointer. Without this reset two VARIANTs
        // would own the same BSTR and it would be freed twice.
        VariantInit(pvarValue);
    } else {
        hr = VariantChangeType(pvar, pvarValue, 0, vt);
        // The conversion produced a value of its own, so the source is released on success and on
        // failure alike.
        VariantClear(pvarValue);
    }
    return hr;
}

VARIANT MakeI4(LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT MakeBool(VARIANT_BOOL value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value;
    return v;
}

// A text value, or an empty VARIANT when memory runs out.
VARIANT MakeText(const char* value) {
    VARIANT v;
    VariantInit(&v);
    // The type is set only once the allocation has succeeded, which is how callers recognise a
    // failure. Null text becomes an empty string.
    v.bstrVal = BstrFromUtf8(value != nullptr ? value : "");
    if (v.bstrVal != nullptr)
        v.vt = VT_BSTR;
    return v;
}

HRESULT PackMade(VARIANT made, VARTYPE vt, VARIANT* pvar) {
    // Only MakeText can return an empty VARIANT; the number and boolean makers set their type
    // unconditionally.
    if (made.vt == VT_EMPTY)
        return E_OUTOFMEMORY;
    return Convert(&made, vt, pvar);
}

// v converted to vt in *out (initialised here); the caller clears it.
HRESULT ConvertCopy(const VARIANT& v, VARTYPE vt, VARIANT* out) {
    VariantInit(out);
    return VariantChangeType(out, &v, 0, vt);
}

} // namespace

HRESULT AfxDispatchResultVariant(VARIANT* pvarValue, VARTYPE vt, VARIANT* pvarResult) {
    if (pvarResult == nullptr || vt == VT_EMPTY) {
        // Ownership was taken on entry, so a discarded value still has to be freed.
        VariantClear(pvarValue);
        return S_OK;
    }
    return Convert(pvarValue, vt, pvarResult);
}

HRESULT AfxDispatchResult(LONG value, VARTYPE vt, VARIANT* pvarResult) {
    VARIANT v = MakeI4(value);
    return AfxDispatchResultVariant(&v, vt, pvarResult);
}

HRESULT AfxDispatchResult(long value, VARTYPE vt, VARIANT* pvarResult) {
    // The range check comes before the discard test, so an oversized value fails even when no
    // result is wanted.
    if (!FitsLong32(value))
        return DISP_E_OVERFLOW;
    return AfxDispatchResult(static_cast<LONG>(value), vt, pvarResult);
}

HRESULT AfxDispatchResult(VARIANT_BOOL value, VARTYPE vt, VARIANT* pvarResult) {
    VARIANT v = MakeBool(value);
    return AfxDispatchResultVariant(&v, vt, pvarResult);
}

// The caller must not use or free the string afterwards: it is moved into the result, or freed
// after conversion or discard.
HRESULT AfxDispatchResult(BSTR value, VARTYPE vt, VARIANT* pvarResult) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = value;
    return AfxDispatchResultVariant(&v, vt, pvarResult);
}

HRESULT AfxDispatchResult(const CString& value, VARTYPE vt, VARIANT* pvarResult) {
    return AfxDispatchResult(static_cast<const char*>(value), vt, pvarResult);
}

HRESULT AfxDispatchResult(const char* value, VARTYPE vt, VARIANT* pvarResult) {
    // Tested here as well as in AfxDispatchResultVariant, so that no string is allocated just to
    // be thrown away.
    if (pvarResult == nullptr || vt == VT_EMPTY)
        return S_OK;
    VARIANT v = MakeText(value);
    if (v.vt == VT_EMPTY)
        return E_OUTOFMEMORY;
    return AfxDispatchResultVariant(&v, vt, pvarResult);
}

HRESULT AfxDispatchPack(VARIANT* pvar, VARTYPE vt, LONG value) {
    return PackMade(MakeI4(value), vt, pvar);
}

HRESULT AfxDispatchPack(VARIANT* pvar, VARTYPE vt, long value) {
    if (!FitsLong32(value))
        return DISP_E_OVERFLOW;
    return PackMade(MakeI4(static_cast<LONG>(value)), vt, pvar);
}

HRESULT AfxDispatchPack(VARIANT* pvar, VARTYPE vt, VARIANT_BOOL value) {
    return PackMade(MakeBool(value), vt, pvar);
}

HRESULT AfxDispatchPack(VARIANT* pvar, VARTYPE vt, const char* value) {
    return PackMade(MakeText(value), vt, pvar);
}

HRESULT AfxDispatchPack(VARIANT* pvar, VARTYPE vt, const CString& value) {
    return PackMade(MakeText(value), vt, pvar);
}

HRESULT AfxDispatchPack(VARIANT* pvar, VARTYPE vt, const OLECHAR* value) {
    VARIANT v;
    VariantInit(&v);
    v.bstrVal = SysAllocString(value != nullptr ? value : u"");
    // The type is still VT_EMPTY here, so nothing needs clearing.
    if (v.bstrVal == nullptr)
        return E_OUTOFMEMORY;
    v.vt = VT_BSTR;
    return Convert(&v, vt, pvar);
}

HRESULT AfxDispatchUnpack(const VARIANT& v, LONG* pResult) {
    VARIANT converted;
    const HRESULT hr = ConvertCopy(v, VT_I4, &converted);
    if (SUCCEEDED(hr))
        *pResult = converted.lVal;
    // ConvertCopy initialises the VARIANT first, so clearing it is valid after a failed conversion
    // too.
    VariantClear(&converted);
    return hr;
}

HRESULT AfxDispatchUnpack(const VARIANT& v, long* pResult) {
    // The detour through a LONG lets the 32-bit overload do the work and leaves *pResult untouched
    // on failure.
    LONG value = 0;
    const HRESULT hr = AfxDispatchUnpack(v, &value);
    if (SUCCEEDED(hr))
        *pResult = value;
    return hr;
}

HRESULT AfxDispatchUnpack(const VARIANT& v, VARIANT_BOOL* pResult) {
    VARIANT converted;
    const HRESULT hr = ConvertCopy(v, VT_BOOL, &converted);
    if (SUCCEEDED(hr))
        *pResult = converted.boolVal;
    VariantClear(&converted);
    return hr;
}

HRESULT AfxDispatchUnpack(const VARIANT& v, BSTR* pResult) {
    VARIANT converted;
    const HRESULT hr = ConvertCopy(v, VT_BSTR, &converted);
    if (SUCCEEDED(hr)) {
        // The converted string becomes the caller's.
        *pResult = converted.bstrVal;
        // Emptied so that the VariantClear below does not free the string just handed over.
        VariantInit(&converted);
    }
    VariantClear(&converted);
    return hr;
}

HRESULT AfxDispatchUnpack(const VARIANT& v, CString* pResult) {
    VARIANT converted;
    const HRESULT hr = ConvertCopy(v, VT_BSTR, &converted);
    // The text is copied out as UTF-8, so the temporary BSTR can be freed below.
    if (SUCCEEDED(hr))
        *pResult = CString(BstrToUtf8(converted.bstrVal));
    VariantClear(&converted);
    return hr;
}

// The type of v alone decides what is written, and pResult cannot be checked against it. VT_I4
// writes a 32-bit LONG, and VT_BSTR assigns to a CString that must already be constructed.
HRESULT AfxDispatchUnpack(const VARIANT& v, void* pResult) {
    switch (v.vt) {
    case VT_I4:
        return AfxDispatchUnpack(v, static_cast<LONG*>(pResult));
    case VT_BOOL:
        return AfxDispatchUnpack(v, static_cast<VARIANT_BOOL*>(pResult));
    case VT_BSTR:
        return AfxDispatchUnpack(v, static_cast<CString*>(pResult));
    default:
        return DISP_E_TYPEMISMATCH;
    }
}
