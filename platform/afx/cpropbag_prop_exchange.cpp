/*
 * Moves one named property at a time between a control's variables and a property bag, by way of a
 * VARIANT. ExchangeProp turns the name into a BSTR and calls Load or Save. When a load gives
 * nothing, a CResetPropExchange writes the default instead, so the result is zero although the
 * variable has been set. Failed saves are remembered in m_bSaveFailed, so a caller can run the
 * whole pass and ask once at the end.
 */
#include "platform/afx/cpropbag_prop_exchange.h"

#include "platform/afx/creset_prop_exchange.h"

CPropbagPropExchange::CPropbagPropExchange(IPropertyBag* pPropBag, IErrorLog* pErrorLog,
                                           BOOL bLoading)
    : CPropExchange(bLoading), m_pPropBag(pPropBag), m_pErrorLog(pErrorLog) {}

BOOL CPropbagPropExchange::ExchangeProp(LPCSTR pszPropName, VARTYPE vtProp, void* pvProp,
                                        const void* pvDefault) {
    if (vtProp != VT_I4 && vtProp != VT_BSTR)
        return FALSE;
    BSTR name = BstrFromUtf8(pszPropName);
    BOOL ok = FALSE;
    if (name != nullptr)
        ok = m_bLoading ? Load(name, vtProp, pvProp, pvDefault) : Save(name, vtProp, pvProp);
    else if (!m_bLoading)
        m_bSaveFailed = TRUE;
    // SysFreeString accepts null, so a name that could not be allocated needs no branch of its
    // own.
    SysFreeString(name);
    if (!ok && m_bLoading) {
        CResetPropExchange reset;
        reset.ExchangeProp(pszPropName, vtProp, pvProp, pvDefault);
    }
    return ok;
}

BOOL CPropbagPropExchange::Load(BSTR name, VARTYPE vtProp, void* pvProp, const void*) {
    VARIANT value;
    VariantInit(&value);
    // The kind asks for a type; the value must still be one that a bag may clear safely.
    value.bstrVal = nullptr;
    value.vt = vtProp;
    HRESULT hr = m_pPropBag->Read(name, &value, m_pErrorLog);
    // A bag may answer in the type it stores rather than the one asked for.
    if (SUCCEEDED(hr) && value.vt != vtProp)
        hr = VariantChangeType(&value, &value, 0, vtProp);
    if (SUCCEEDED(hr)) {
        if (vtProp == VT_I4)
            *static_cast<LONG*>(pvProp) = value.lVal;
        else
            *static_cast<CString*>(pvProp) = CString(BstrToUtf8(value.bstrVal));
    }
    // The number or text has been copied out by now, so whatever the VARIANT owns is released here
    // on success and failure alike.
    VariantClear(&value);
    return SUCCEEDED(hr) ? TRUE : FALSE;
}

BOOL CPropbagPropExchange::Save(BSTR name, VARTYPE vtProp, const void* pvProp) {
    VARIANT value;
    VariantInit(&value);
    if (vtProp == VT_I4) {
        value.vt = VT_I4;
        value.lVal = *static_cast<const LONG*>(pvProp);
    } else {
        // The type is set only once the string exists: a failed allocation leaves the VARIANT
        // empty, which skips the Write below and reports E_OUTOFMEMORY.
        value.bstrVal = BstrFromUtf8(static_cast<const CString*>(pvProp)->str());
        if (value.bstrVal != nullptr)
            value.vt = VT_BSTR;
    }
    const HRESULT hr = value.vt == vtProp ? m_pPropBag->Write(name, &value) : E_OUTOFMEMORY;
    VariantClear(&value);
    if (FAILED(hr))
        m_bSaveFailed = TRUE;
    return SUCCEEDED(hr) ? TRUE : FALSE;
}
