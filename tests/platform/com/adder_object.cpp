/*
 * A small automation object that answers IDispatch calls by hand, without a type library.
 * GetIDsOfNames turns a member name into an identifier, and Invoke routes that identifier and the
 * call flags to InvokeProperty or InvokeAdd, or counts an AboutBox call itself. Text and Number
 * live in text_ and number_, and Add changes the same number_ that the property reads.
 */
#include "tests/platform/com/adder_object.h"

#include "platform/com/disp_params.h"

#include <iterator>

namespace {

// The two arrays are parallel: the name at an index belongs to the identifier at the same index,
// so entries must be added to both at the same place.
const char* const kNames[] = {"Text", "Number", "Add", "AboutBox"};
const DISPID kIds[] = {DISPID_ADDER_TEXT, DISPID_ADDER_NUMBER, DISPID_ADDER_ADD, DISPID_ABOUTBOX};

} // namespace

AdderObject::~AdderObject() {
    if (onRelease_ != nullptr)
        onRelease_();
}

HRESULT AdderObject::GetTypeInfoCount(UINT* pctinfo) {
    *pctinfo = 0;
    return S_OK;
}

HRESULT AdderObject::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
    *ppTInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT AdderObject::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID,
                                   DISPID* rgDispId) {
    // Every output is set first, so a caller that ignores the result still reads DISPID_UNKNOWN
    // for names that were not found.
    for (UINT i = 0; i < cNames; ++i)
        rgDispId[i] = DISPID_UNKNOWN;
    BSTR copy = SysAllocString(rgszNames[0]);
    const std::string name = BstrToUtf8(copy);
    SysFreeString(copy);
    for (size_t i = 0; i < std::size(kNames); ++i) {
        // The comparison is exact, including case.
        if (name == kNames[i]) {
            rgDispId[0] = kIds[i];
            // Further names would be argument names, and none are known. For {"Add", "x"} the
            // first slot gets Add's identifier, the second stays DISPID_UNKNOWN, and the call
            // reports the unknown name.
            return cNames == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT AdderObject::Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                            VARIANT* pVarResult, EXCEPINFO*, UINT* puArgErr) {
    switch (dispIdMember) {
    case DISPID_ADDER_TEXT:
    case DISPID_ADDER_NUMBER:
        return InvokeProperty(dispIdMember, wFlags, pDispParams, pVarResult, puArgErr);
    case DISPID_ADDER_ADD:
        if ((wFlags & DISPATCH_METHOD) == 0)
            return DISP_E_MEMBERNOTFOUND;
        return InvokeAdd(pDispParams, pVarResult, puArgErr);
    case DISPID_ABOUTBOX:
        if ((wFlags & DISPATCH_METHOD) == 0)
            return DISP_E_MEMBERNOTFOUND;
        if (pDispParams->cArgs != 0)
            return DISP_E_BADPARAMCOUNT;
        ++aboutBoxCalls_;
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT AdderObject::InvokeProperty(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                    UINT* argErr) {
    const VARTYPE vt = id == DISPID_ADDER_TEXT ? VT_BSTR : VT_I4;
    // Tested before the get flag, so a call carrying both is handled as a put.
    if ((flags & DISPATCH_PROPERTYPUT) != 0) {
        VARIANT value;
        VariantInit(&value);
        // The value is converted to the property's type here, which is what makes reading bstrVal
        // or lVal below valid.
        const HRESULT hr = DispGetPutValue(params, vt, &value, argErr);
        if (FAILED(hr))
            return hr;
        if (vt == VT_BSTR)
            text_ = BstrToUtf8(value.bstrVal);
        else
            number_ = value.lVal;
        // Frees the converted string; text_ already holds its own copy.
        VariantClear(&value);
        return S_OK;
    }
    if ((flags & DISPATCH_PROPERTYGET) == 0)
        return DISP_E_MEMBERNOTFOUND;
    if (params->cArgs != 0)
        return DISP_E_BADPARAMCOUNT;
    // A caller may decline the value, and the get still succeeds.
    if (result == nullptr)
        return S_OK;
    if (vt == VT_BSTR) {
        result->vt = VT_BSTR;
        // A new string that passes to the caller, who frees it with the result.
        result->bstrVal = BstrFromUtf8(text_);
    } else {
        result->vt = VT_I4;
        result->lVal = number_;
    }
    return S_OK;
}

HRESULT AdderObject::InvokeAdd(DISPPARAMS* params, VARIANT* result, UINT* argErr) {
    if (params->cArgs != 2)
        return DISP_E_BADPARAMCOUNT;
    VARIANT a;
    VARIANT b;
    VariantInit(&a);
    VariantInit(&b);
    // DispGetParam counts from the left, although the argument array itself is stored in reverse.
    // Both values are VT_I4 and own no memory, so no path has to clear them.
    HRESULT hr = DispGetParam(params, 0, VT_I4, &a, argErr);
    if (SUCCEEDED(hr))
        hr = DispGetParam(params, 1, VT_I4, &b, argErr);
    if (FAILED(hr))
        return hr;
    // Adds to the running number instead of replacing it: with number_ at 10, Add(2, 3) stores and
    // returns 15.
    number_ += a.lVal + b.lVal;
    if (result != nullptr) {
        result->vt = VT_I4;
        result->lVal = number_;
    }
    return S_OK;
}
