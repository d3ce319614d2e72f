/*
 * Answers a control's property reads from a map in memory and stores its writes there, logging
 * them by name. Read builds a temporary variant from the stored value and converts it to the type
 * the caller put in pVar->vt.
 */
#include "tests/support/recording_bag.h"

#include "tests/support/variant.h"

namespace nalvtest {

HRESULT RecordingBag::QueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IPropertyBag) {
        *ppv = static_cast<IPropertyBag*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT RecordingBag::Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog*) {
    const std::string name = BstrToUtf8(const_cast<BSTR>(pszPropName));
    // Logged before the lookup, so asking for an absent name is recorded too.
    calls.push_back("Read " + name);
    const auto found = stored.find(name);
    if (found == stored.end())
        return E_INVALIDARG;
    const VARTYPE wanted = pVar->vt;
    Variant held;
    if (found->second.isNumber) {
        held.vt = VT_I4;
        held.lVal = found->second.number;
    } else {
        held.vt = VT_BSTR;
        held.bstrVal = BstrFromUtf8(found->second.text);
    }
    // This resets vt, which is why the wanted type was saved above.
    VariantInit(pVar);
    if (answerAsStored || wanted == VT_EMPTY)
        return VariantCopy(pVar, &held);
    return VariantChangeType(pVar, &held, 0, wanted);
}

HRESULT RecordingBag::Write(LPCOLESTR pszPropName, VARIANT* pVar) {
    const std::string name = BstrToUtf8(const_cast<BSTR>(pszPropName));
    if (pVar->vt == VT_I4) {
        Set(name, pVar->lVal);
        calls.push_back("Write " + name + "=" + std::to_string(pVar->lVal));
    } else if (pVar->vt == VT_BSTR) {
        Set(name, BstrToUtf8(pVar->bstrVal));
        calls.push_back("Write " + name + "=" + BstrToUtf8(pVar->bstrVal));
    } else {
        // A refused value is neither stored nor logged.
        return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

} // namespace nalvtest
