/*
 * Routes version, integer and text properties into the one virtual ExchangeProp, which a concrete
 * pass implements for loading or saving. The typed helpers pick the VARTYPE and pass a default or
 * null. A field of type long goes through a local LONG, since ExchangeProp works through an
 * untyped pointer and expects exactly that width. ExchangeVersion also keeps the version in
 * m_dwVersion, where GetVersion finds it for the rest of the pass.
 */
#include "platform/afx/cprop_exchange.h"

#include <climits>

namespace {

constexpr char kVersionName[] = "_Version";

} // namespace

BOOL CPropExchange::ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL bConvert) {
    if (m_bLoading) {
        LONG version = 0;
        const LONG fallback = static_cast<LONG>(dwVersionDefault);
        const BOOL ok = ExchangeProp(kVersionName, VT_I4, &version, &fallback);
        m_dwVersion = static_cast<DWORD>(version);
        dwVersionLoaded = m_dwVersion;
        return ok;
    }
    // With a default of 5, a loaded version 3 is written back as 3 when bConvert is zero; a
    // nonzero bConvert, or a loaded version of 0, writes 5.
    m_dwVersion = bConvert || dwVersionLoaded == 0 ? dwVersionDefault : dwVersionLoaded;
    LONG version = static_cast<LONG>(m_dwVersion);
    return ExchangeProp(kVersionName, VT_I4, &version, nullptr);
}

BOOL PX_Long(CPropExchange* pPX, LPCSTR pszPropName, LONG& lValue) {
    return pPX->ExchangeProp(pszPropName, VT_I4, &lValue, nullptr);
}

BOOL PX_Long(CPropExchange* pPX, LPCSTR pszPropName, LONG& lValue, LONG lDefault) {
    return pPX->ExchangeProp(pszPropName, VT_I4, &lValue, &lDefault);
}

static BOOL ExchangeLong(CPropExchange* pPX, LPCSTR pszPropName, long& lValue,
                         const long* pDefault) {
    // Checked only when saving, since a load is about to replace lValue; 2147483648 is refused
    // here before the cast could turn it into another number.
    if (!pPX->IsLoading() && (lValue < INT32_MIN || lValue > INT32_MAX))
        return FALSE;
    LONG value = static_cast<LONG>(lValue);
    const LONG fallback = pDefault != nullptr ? static_cast<LONG>(*pDefault) : 0;
    const BOOL ok =
        pPX->ExchangeProp(pszPropName, VT_I4, &value, pDefault != nullptr ? &fallback : nullptr);
    // Copied back even when ok is zero, because a load that found no stored value may still have
    // put the default into value.
    if (pPX->IsLoading())
        lValue = value;
    return ok;
}

BOOL PX_Long(CPropExchange* pPX, LPCSTR pszPropName, long& lValue) {
    return ExchangeLong(pPX, pszPropName, lValue, nullptr);
}

BOOL PX_Long(CPropExchange* pPX, LPCSTR pszPropName, long& lValue, long lDefault) {
    return ExchangeLong(pPX, pszPropName, lValue, &lDefault);
}

BOOL PX_String(CPropExchange* pPX, LPCSTR pszPropName, CString& strValue) {
    return pPX->ExchangeProp(pszPropName, VT_BSTR, &strValue, nullptr);
}

BOOL PX_String(CPropExchange* pPX, LPCSTR pszPropName, CString& strValue,
               const CString& strDefault) {
    return pPX->ExchangeProp(pszPropName, VT_BSTR, &strValue, &strDefault);
}
