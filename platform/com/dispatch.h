// Late-bound automation: members reached by dispatch id, with arguments as VARIANTs.
#pragma once

#include "platform/com/unknown.h"
#include "platform/com/variant.h"

class ITypeInfo;

using DISPID = LONG;
using MEMBERID = DISPID;
using LCID = DWORD;

inline constexpr IID IID_IDispatch = MakeGuid("{00020400-0000-0000-C000-000000000046}");

constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;
// The name of the value argument of a property put.
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr DISPID DISPID_ABOUTBOX = -552;
constexpr MEMBERID MEMBERID_NIL = DISPID_UNKNOWN;

constexpr LCID LOCALE_NEUTRAL = 0x0000;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

// What Invoke is asked to do; a caller may combine METHOD and PROPERTYGET for a member that can
// be either.
constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

// The arguments of one call. rgvarg holds them in reverse order: the named ones first (their ids
// in rgdispidNamedArgs), then the positional ones from the last to the first.
struct DISPPARAMS {
    VARIANTARG* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

// What a member reports when Invoke returns DISP_E_EXCEPTION. The strings belong to the caller.
struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

class IDispatch : public IUnknown {
public:
    // S_OK with *pctinfo 1 when the object describes itself through GetTypeInfo, else 0.
    virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
    // S_OK with a new reference to the object's type description for index 0; DISP_E_BADINDEX
    // for another index, E_NOTIMPL when the object has none.
    virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
    // S_OK with the member's id in rgDispId[0] (and its arguments' ids after it);
    // DISP_E_UNKNOWNNAME, with DISPID_UNKNOWN for each name not found. riid is IID_NULL.
    virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                  DISPID* rgDispId) = 0;
    // S_OK with the result in *pVarResult when it is given; DISP_E_MEMBERNOTFOUND for an unknown
    // id or a kind of call the member does not take, DISP_E_BADPARAMCOUNT, DISP_E_TYPEMISMATCH
    // (with the argument's index in rgvarg in *puArgErr), DISP_E_EXCEPTION with *pExcepInfo.
    virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                           DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                           UINT* puArgErr) = 0;
};
