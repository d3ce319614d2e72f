// Where a property bag's reader reports a property it could not load.
#pragma once

#include "platform/com/dispatch.h"

inline constexpr IID IID_IErrorLog = MakeGuid("{3127CA40-446E-11CE-8135-00AA004BB851}");

class IErrorLog : public IUnknown {
public:
    // S_OK once the error about property pszPropName, described by *pExcepInfo, is recorded.
    virtual HRESULT AddError(LPCOLESTR pszPropName, EXCEPINFO* pExcepInfo) = 0;
};
