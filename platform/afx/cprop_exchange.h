// CPropExchange: one pass of a control's persistent properties, in the order the control's
// DoPropExchange names them, either loading them (from a property bag, a stream, or their
// defaults) or saving them. PX_Long and PX_String exchange one property each.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/com/variant.h"

class CPropExchange {
public:
    virtual ~CPropExchange() = default;
    CPropExchange(const CPropExchange&) = delete;
    CPropExchange& operator=(const CPropExchange&) = delete;

    // Nonzero while properties are being loaded (reset included), zero while they are saved.
    BOOL IsLoading() const { return m_bLoading; }
    // The version of the data: as loaded while loading, as written while saving.
    DWORD GetVersion() const { return m_dwVersion; }

    // Exchanges the data's version as the property "_Version". Loading: the stored version
    // (dwVersionDefault when none is stored) into dwVersionLoaded. Saving: dwVersionDefault
    // when bConvert asks to write data in the current version (or nothing was loaded), else
    // dwVersionLoaded. Nonzero when the version was exchanged.
    virtual BOOL ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL bConvert);

    // Exchanges one property of type vtProp (VT_I4: *pvProp is a LONG; VT_BSTR: a CString).
    // Loading sets *pvProp to the stored value, or to *pvDefault (when given) where there is
    // none or it cannot be had in that type; nonzero when a stored value was taken. Saving
    // stores *pvProp; nonzero when it was stored.
    virtual BOOL ExchangeProp(LPCSTR pszPropName, VARTYPE vtProp, void* pvProp,
                              const void* pvDefault) = 0;

protected:
    explicit CPropExchange(BOOL bLoading) : m_bLoading(bLoading) {}

    BOOL m_bLoading;
    DWORD m_dwVersion = 0;
};

// The result of ExchangeProp for a 32-bit integer property.
BOOL PX_Long(CPropExchange* pPX, LPCSTR pszPropName, LONG& lValue);
BOOL PX_Long(CPropExchange* pPX, LPCSTR pszPropName, LONG& lValue, LONG lDefault);
// The same for a long field; a value outside 32 bits is not saved, and the result is zero.
BOOL PX_Long(CPropExchange* pPX, LPCSTR pszPropName, long& lValue);
BOOL PX_Long(CPropExchange* pPX, LPCSTR pszPropName, long& lValue, long lDefault);

// The result of ExchangeProp for a text property.
BOOL PX_String(CPropExchange* pPX, LPCSTR pszPropName, CString& strValue);
BOOL PX_String(CPropExchange* pPX, LPCSTR pszPropName, CString& strValue,
               const CString& strDefault);
