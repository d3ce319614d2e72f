/*
 * Answers IDispatch calls from the owner's dispatch map. GetIDsOfNames turns a name into an id,
 * and Invoke finds the entry for that id and hands it to InvokeMethod or InvokeProperty, which
 * check the flags and argument count, convert the arguments and call the entry's function. The
 * object keeps no state but its owner, whose reference count it shares. Calls that reach the
 * owner's data or handlers run in the owner's module state.
 */
#include "platform/afx/cole_dispatch_impl.h"

#include "platform/afx/ccmd_target.h"
#include "platform/com/disp_params.h"

#include <cstring>
#include <vector>

namespace {

// Clears what a failed conversion may have left in the converted arguments.
void ClearAll(std::vector<VARIANT>& values) {
    for (VARIANT& v : values)
        VariantClear(&v);
}

HRESULT InvokeProperty(CCmdTarget* owner, const AFX_DISPMAP_ENTRY& entry, WORD wFlags,
                       DISPPARAMS* params, VARIANT* pVarResult, UINT* puArgErr) {
    // A put is tested first, so a call that carries both put and get flags is a put. An entry
    // without pfnSet is read-only.
    if ((wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
        if (entry.pfnSet == nullptr)
            return DISP_E_MEMBERNOTFOUND;
        VARIANT value;
        VariantInit(&value);
        HRESULT hr = DispGetPutValue(params, entry.vt, &value, puArgErr);
        if (SUCCEEDED(hr))
            hr = entry.pfnSet(owner, &value);
        // The converted value is a temporary that the setter only borrows, so it is cleared
        // whether or not the setter succeeded.
        VariantClear(&value);
        return hr;
    }
    if ((wFlags & DISPATCH_PROPERTYGET) == 0)
        return DISP_E_MEMBERNOTFOUND;
    if (params->cArgs != 0)
        return DISP_E_BADPARAMCOUNT;
    VARIANT value;
    VariantInit(&value);
    const HRESULT hr = entry.pfnGet(owner, &value);
    // On success the value's contents pass to the caller by plain assignment, so the local must
    // not be cleared as well. It is cleared when the getter failed or no result is wanted.
    if (SUCCEEDED(hr) && pVarResult != nullptr) {
        VariantClear(pVarResult);
        *pVarResult = value;
    } else {
        VariantClear(&value);
    }
    return hr;
}

HRESULT InvokeMethod(CCmdTarget* owner, const AFX_DISPMAP_ENTRY& entry, WORD wFlags,
                     DISPPARAMS* params, VARIANT* pVarResult, UINT* puArgErr) {
    if ((wFlags & DISPATCH_METHOD) == 0)
        return DISP_E_MEMBERNOTFOUND;
    if (params->cNamedArgs != 0)
        return DISP_E_NONAMEDARGS;
    // lpszParams holds one byte per parameter, its VARTYPE, so the string's length is the
    // parameter count: three bytes mean exactly three arguments.
    const UINT count = static_cast<UINT>(std::strlen(entry.lpszParams));
    if (params->cArgs != count)
        return DISP_E_BADPARAMCOUNT;
    // The vector starts zeroed, which is VT_EMPTY, so ClearAll can also run over elements the loop
    // never reached after a failed conversion.
    std::vector<VARIANT> args(count);
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count && SUCCEEDED(hr); ++i) {
        VariantInit(&args[i]);
        // i counts from the first parameter, while the params array is stored last to first: with
        // three arguments, position 0 is rgvarg[2].
        hr = DispGetParam(params, i, static_cast<BYTE>(entry.lpszParams[i]), &args[i], puArgErr);
    }
    VARIANT result;
    VariantInit(&result);
    if (SUCCEEDED(hr))
        hr = entry.pfnCall(owner, args.data(), pVarResult != nullptr ? &result : nullptr);
    // The handler gets the arguments on loan, so they are cleared after it returns, and also when
    // it was never called.
    ClearAll(args);
    if (SUCCEEDED(hr) && pVarResult != nullptr) {
        VariantClear(pVarResult);
        *pVarResult = result;
    } else {
        VariantClear(&result);
    }
    return hr;
}

} // namespace

HRESULT COleDispatchImpl::QueryInterface(REFIID riid, void** ppvObject) {
    return AfxPartQueryInterface(m_pOwner, riid, ppvObject);
}

// There is no count of its own: a reference held on this interface keeps the owner alive.
ULONG COleDispatchImpl::AddRef() {
    return AfxPartAddRef(m_pOwner);
}

ULONG COleDispatchImpl::Release() {
    return AfxPartRelease(m_pOwner);
}

HRESULT COleDispatchImpl::GetTypeInfoCount(UINT* pctinfo) {
    if (pctinfo == nullptr)
        return E_POINTER;
    AFX_MANAGE_STATE(m_pOwner->m_pModuleState);
    *pctinfo = m_pOwner->GetTypeInfoCount();
    return S_OK;
}

HRESULT COleDispatchImpl::GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) {
    if (ppTInfo == nullptr)
        return E_POINTER;
    *ppTInfo = nullptr;
    // There is a single description, so 0 is the one valid index.
    if (iTInfo != 0)
        return DISP_E_BADINDEX;
    AFX_MANAGE_STATE(m_pOwner->m_pModuleState);
    IID iid;
    if (!m_pOwner->GetDispatchIID(&iid))
        return E_NOTIMPL;
    return m_pOwner->GetTypeInfoOfGuid(lcid, iid, ppTInfo);
}

HRESULT COleDispatchImpl::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID,
                                        DISPID* rgDispId) {
    if (rgszNames == nullptr || rgDispId == nullptr || cNames == 0)
        return E_INVALIDARG;
    if (!(riid == IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    AFX_MANAGE_STATE(m_pOwner->m_pModuleState);
    // Each slot is set before the lookup, so a failed call still leaves defined ids behind.
    for (UINT i = 0; i < cNames; ++i)
        rgDispId[i] = DISPID_UNKNOWN;
    const std::string name = BstrToUtf8(rgszNames[0]);
    if (AfxDispatchFindName(m_pOwner->GetDispatchMap(), name.c_str(), &rgDispId[0]) == nullptr)
        return DISP_E_UNKNOWNNAME;
    // Only the first name is looked up. With cNames 3 and a known member, slot 0 gets its id,
    // slots 1 and 2 stay DISPID_UNKNOWN, and the call still reports DISP_E_UNKNOWNNAME.
    return cNames == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT COleDispatchImpl::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags,
                                 DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO*,
                                 UINT* puArgErr) {
    if (!(riid == IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    // Named arguments are counted within cArgs, so there can't be more of them than arguments in
    // all.
    if (pDispParams == nullptr || pDispParams->cNamedArgs > pDispParams->cArgs)
        return E_INVALIDARG;
    AFX_MANAGE_STATE(m_pOwner->m_pModuleState);
    const AFX_DISPMAP_ENTRY* entry = AfxDispatchFindId(m_pOwner->GetDispatchMap(), dispIdMember);
    if (entry == nullptr)
        return DISP_E_MEMBERNOTFOUND;
    // The handler may release the last reference of its own object; the owner stays alive
    // until the call has returned.
    m_pOwner->InternalAddRef();
    // A non-null pfnCall marks the entry as a method; any other entry is handled as a property.
    const HRESULT hr =
        entry->pfnCall != nullptr
            ? InvokeMethod(m_pOwner, *entry, wFlags, pDispParams, pVarResult, puArgErr)
            : InvokeProperty(m_pOwner, *entry, wFlags, pDispParams, pVarResult, puArgErr);
    // This may delete the owner and this object with it, so the result is held in a local and no
    // member may be used afterwards.
    m_pOwner->InternalRelease();
    return hr;
}
