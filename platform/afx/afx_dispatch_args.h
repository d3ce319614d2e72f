// Conversions between automation VARIANTs and the C++ types of the framework's handlers and
// callers: a dispatch map's thunks unpack arguments and pack results with them, and a control
// container's InvokeHelper packs arguments and unpacks the result.
//
// The types: LONG (int) and long for VT_I4, VARIANT_BOOL for VT_BOOL, and for VT_BSTR a BSTR, a
// CString or LPCSTR text in UTF-8.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/com/variant.h"

#include <cassert>
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

// Results: S_OK with *pvarValue (taken over: the caller's copy is left empty) converted to vt in
// *pvarResult, which is empty on entry. A null pvarResult or vt VT_EMPTY discards the value.
// VariantChangeType's failure otherwise, with *pvarResult empty.
HRESULT AfxDispatchResultVariant(VARIANT* pvarValue, VARTYPE vt, VARIANT* pvarResult);
HRESULT AfxDispatchResult(LONG value, VARTYPE vt, VARIANT* pvarResult);
// DISP_E_OVERFLOW for a value outside 32 bits.
HRESULT AfxDispatchResult(long value, VARTYPE vt, VARIANT* pvarResult);
HRESULT AfxDispatchResult(VARIANT_BOOL value, VARTYPE vt, VARIANT* pvarResult);
// The string is taken over and freed.
HRESULT AfxDispatchResult(BSTR value, VARTYPE vt, VARIANT* pvarResult);
HRESULT AfxDispatchResult(const CString& value, VARTYPE vt, VARIANT* pvarResult);
HRESULT AfxDispatchResult(const char* value, VARTYPE vt, VARIANT* pvarResult);

// Arguments: the C++ value of a VARIANT that already holds the parameter's type. A handler whose
// parameter type does not match its map entry's type is a programmer error.
template <class T>
struct AfxDispatchArg;

template <>
struct AfxDispatchArg<LONG> {
    explicit AfxDispatchArg(const VARIANT& v) : value(v.lVal) { assert(v.vt == VT_I4); }
    operator LONG() const { return value; }
    LONG value;
};

template <>
struct AfxDispatchArg<long> {
    explicit AfxDispatchArg(const VARIANT& v) : value(v.lVal) { assert(v.vt == VT_I4); }
    operator long() const { return value; }
    long value;
};

template <>
struct AfxDispatchArg<VARIANT_BOOL> {
    explicit AfxDispatchArg(const VARIANT& v) : value(v.boolVal) { assert(v.vt == VT_BOOL); }
    operator VARIANT_BOOL() const { return value; }
    VARIANT_BOOL value;
};

// The string stays the caller's.
template <>
struct AfxDispatchArg<BSTR> {
    explicit AfxDispatchArg(const VARIANT& v) : value(v.bstrVal) { assert(v.vt == VT_BSTR); }
    operator BSTR() const { return value; }
    BSTR value;
};

template <>
struct AfxDispatchArg<CString> {
    explicit AfxDispatchArg(const VARIANT& v) : value(BstrToUtf8(v.bstrVal)) {
        assert(v.vt == VT_BSTR);
    }
    operator const CString&() const { return value; }
    CString value;
};

template <>
struct AfxDispatchArg<const char*> {
    explicit AfxDispatchArg(const VARIANT& v) : text(BstrToUtf8(v.bstrVal)) {
        assert(v.vt == VT_BSTR);
    }
    operator const char*() const { return text.c_str(); }
    std::string text;
};

template <class T, class F, class R, class... A, size_t... I>
HRESULT AfxDispatchCallWith(T* self, F fn, const VARIANT* pArgs, VARTYPE vtRet, VARIANT* pvarResult,
                            std::index_sequence<I...>) {
    std::tuple<AfxDispatchArg<std::decay_t<A>>...> args{pArgs[I]...};
    if constexpr (std::is_void_v<R>) {
        (self->*fn)(std::get<I>(args)...);
        return S_OK;
    } else {
        return AfxDispatchResult((self->*fn)(std::get<I>(args)...), vtRet, pvarResult);
    }
}

// Calls fn on self with the arguments pArgs (first to last, as many as fn takes) and gives its
// result as AfxDispatchResult does.
template <class T, class C, class R, class... A>
HRESULT AfxDispatchCall(T* self, R (C::*fn)(A...), const VARIANT* pArgs, VARTYPE vtRet,
                        VARIANT* pvarResult) {
    return AfxDispatchCallWith<T, decltype(fn), R, A...>(self, fn, pArgs, vtRet, pvarResult,
                                                         std::index_sequence_for<A...>{});
}

template <class T, class C, class R, class... A>
HRESULT AfxDispatchCall(T* self, R (C::*fn)(A...) const, const VARIANT* pArgs, VARTYPE vtRet,
                        VARIANT* pvarResult) {
    return AfxDispatchCallWith<T, decltype(fn), R, A...>(self, fn, pArgs, vtRet, pvarResult,
                                                         std::index_sequence_for<A...>{});
}

// A caller's value into *pvar (empty on entry) as vt: S_OK, or the conversion's failure
// (DISP_E_TYPEMISMATCH, E_OUTOFMEMORY) with *pvar empty.
HRESULT AfxDispatchPack(VARIANT* pvar, VARTYPE vt, LONG value);
// DISP_E_OVERFLOW for a value outside 32 bits.
HRESULT AfxDispatchPack(VARIANT* pvar, VARTYPE vt, long value);
HRESULT AfxDispatchPack(VARIANT* pvar, VARTYPE vt, VARIANT_BOOL value);
HRESULT AfxDispatchPack(VARIANT* pvar, VARTYPE vt, const char* value);
HRESULT AfxDispatchPack(VARIANT* pvar, VARTYPE vt, const CString& value);
// The string is copied.
HRESULT AfxDispatchPack(VARIANT* pvar, VARTYPE vt, const OLECHAR* value);

// Packs each value into argv (each element initialised by the caller) as the type at the
// same place of types (VT_ bytes); S_OK, or the first failure.
inline HRESULT AfxDispatchPackAll(VARIANT*, const BYTE*) {
    return S_OK;
}
template <class T, class... Rest>
HRESULT AfxDispatchPackAll(VARIANT* argv, const BYTE* types, const T& first, const Rest&... rest) {
    const HRESULT hr = AfxDispatchPack(argv, *types, first);
    return FAILED(hr) ? hr : AfxDispatchPackAll(argv + 1, types + 1, rest...);
}

// A result VARIANT into the caller's variable: S_OK, or the conversion's failure with the
// variable untouched. A BSTR is a new copy for the caller to free. void* takes the platform's
// type for v's kind: LONG for VT_I4, VARIANT_BOOL for VT_BOOL, CString for VT_BSTR.
HRESULT AfxDispatchUnpack(const VARIANT& v, LONG* pResult);
HRESULT AfxDispatchUnpack(const VARIANT& v, long* pResult);
HRESULT AfxDispatchUnpack(const VARIANT& v, VARIANT_BOOL* pResult);
HRESULT AfxDispatchUnpack(const VARIANT& v, BSTR* pResult);
HRESULT AfxDispatchUnpack(const VARIANT& v, CString* pResult);
HRESULT AfxDispatchUnpack(const VARIANT& v, void* pResult);
