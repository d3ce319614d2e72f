// CPropbagPropExchange: loads a control's properties from a property bag (a page's <param>
// values, as the container keeps them) or saves them into one, each under its own name.
#pragma once

#include "platform/afx/cprop_exchange.h"
#include "platform/com/property_bag.h"

class CPropbagPropExchange : public CPropExchange {
public:
    // The bag and the error log (may be null) stay the caller's.
    CPropbagPropExchange(IPropertyBag* pPropBag, IErrorLog* pErrorLog, BOOL bLoading);

    // Loading asks the bag for the value in vtProp's type and converts what it gives when the
    // bag answers in another type, so a text "80" fills a LONG; a missing or unconvertible
    // value leaves the default. Saving writes the value in vtProp's type.
    BOOL ExchangeProp(LPCSTR pszPropName, VARTYPE vtProp, void* pvProp,
                      const void* pvDefault) override;

    // Nonzero when a save failed to write some property.
    BOOL SaveFailed() const { return m_bSaveFailed; }

private:
    BOOL Load(BSTR name, VARTYPE vtProp, void* pvProp, const void* pvDefault);
    BOOL Save(BSTR name, VARTYPE vtProp, const void* pvProp);

    IPropertyBag* m_pPropBag;
    IErrorLog* m_pErrorLog;
    BOOL m_bSaveFailed = FALSE;
};
