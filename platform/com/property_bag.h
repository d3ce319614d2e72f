// Properties stored as named values, as a container keeps the <param> entries of a page.
#pragma once

#include "platform/com/error_log.h"

inline constexpr IID IID_IPropertyBag = MakeGuid("{55272A00-42CB-11CE-8135-00AA004BB851}");

class IPropertyBag : public IUnknown {
public:
    // S_OK with property pszPropName in *pVar. On entry pVar's kind names the kind wanted, or
    // VT_EMPTY for the value as stored. E_INVALIDARG when the bag has no such property;
    // DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW when it cannot be had in that kind. Problems are
    // also reported to pErrorLog when it is given.
    virtual HRESULT Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog* pErrorLog) = 0;
    // S_OK once the bag holds its own copy of *pVar under pszPropName.
    virtual HRESULT Write(LPCOLESTR pszPropName, VARIANT* pVar) = 0;
};
