// CResetPropExchange: the loading pass that sets every property to its default, for a control
// that starts afresh (OnResetState).
#pragma once

#include "platform/afx/cprop_exchange.h"

class CResetPropExchange : public CPropExchange {
public:
    CResetPropExchange() : CPropExchange(TRUE) {}

    // The default into *pvProp when one is given; nonzero either way.
    BOOL ExchangeProp(LPCSTR pszPropName, VARTYPE vtProp, void* pvProp,
                      const void* pvDefault) override;
};
