/*
 * Copies a property's default over its variable, reading both pointers as the type vtProp names.
 */
#include "platform/afx/creset_prop_exchange.h"

BOOL CResetPropExchange::ExchangeProp(LPCSTR, VARTYPE vtProp, void* pvProp, const void* pvDefault) {
    // Without a default the variable keeps the value it has.
    if (pvDefault == nullptr)
        return TRUE;
    if (vtProp == VT_I4)
        *static_cast<LONG*>(pvProp) = *static_cast<const LONG*>(pvDefault);
    else if (vtProp == VT_BSTR)
        *static_cast<CString*>(pvProp) = *static_cast<const CString*>(pvDefault);
    return TRUE;
}
