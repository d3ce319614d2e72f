/*
 * Turns each container call into a single Invoke or GetIDsOfNames. The put, get and method
 * wrappers lay out a DISPPARAMS on their own stack and pass it to one shared helper, which clears
 * the result, makes the call and frees any exception strings. Arguments are lent as plain VARIANT
 * copies, so nothing here clears them and the caller keeps ownership.
 */
#include "platform/com/dispatch_call.h"

#include <vector>

namespace {

void FreeExcepInfo(EXCEPINFO& info) {
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
}

HRESULT InvokeWith(IDispatch* pDispatch, DISPID dispid, WORD flags, DISPPARAMS& params,
                   VARIANT* pResult) {
    if (pDispatch == nullptr)
        return E_POINTER;
    if (pResult != nullptr)
        VariantClear(pResult);
    // Zeroed so that FreeExcepInfo sees null strings, which SysFreeString ignores, when the member
    // fills nothing in.
    EXCEPINFO info{};
    UINT argErr = 0;
    const HRESULT hr = pDispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                         pResult, &info, &argErr);
    FreeExcepInfo(info);
    return hr;
}

} // namespace

HRESULT DispatchPropertyPut(IDispatch* pDispatch, DISPID dispid, const VARIANT& value) {
    // The callee only reads its arguments, so a plain copy of the VARIANT lends it the value.
    VARIANT argument = value;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&argument, &named, 1, 1};
    return InvokeWith(pDispatch, dispid, DISPATCH_PROPERTYPUT, params, nullptr);
}

HRESULT DispatchPropertyGet(IDispatch* pDispatch, DISPID dispid, VARIANT* pResult) {
    if (pResult == nullptr)
        return E_POINTER;
    DISPPARAMS params{nullptr, nullptr, 0, 0};
    return InvokeWith(pDispatch, dispid, DISPATCH_PROPERTYGET, params, pResult);
}

HRESULT DispatchMethod(IDispatch* pDispatch, DISPID dispid, const VARIANT* pArgs, UINT cArgs,
                       VARIANT* pResult) {
    if (cArgs > 0 && pArgs == nullptr)
        return E_POINTER;
    // The range only sizes the vector; the loop then overwrites it, so {a, b, c} becomes {c, b,
    // a}. The copies are shallow, and InvokeWith clears pResult after they are made, so pResult
    // must not point at one of pArgs.
    std::vector<VARIANT> reversed(pArgs, pArgs + cArgs);
    for (UINT i = 0; i < cArgs; ++i)
        reversed[i] = pArgs[cArgs - 1 - i];
    DISPPARAMS params{cArgs > 0 ? reversed.data() : nullptr, nullptr, cArgs, 0};
    return InvokeWith(pDispatch, dispid, DISPATCH_METHOD, params, pResult);
}

HRESULT DispatchGetID(IDispatch* pDispatch, const char* name, DISPID* pDispid) {
    if (pDispatch == nullptr || name == nullptr || pDispid == nullptr)
        return E_POINTER;
    BSTR wide = BstrFromUtf8(name);
    if (wide == nullptr)
        return E_OUTOFMEMORY;
    LPOLESTR names[] = {wide};
    const HRESULT hr = pDispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, pDispid);
    SysFreeString(wide);
    return hr;
}
