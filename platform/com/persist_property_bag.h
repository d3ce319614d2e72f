// An object that loads and saves its properties through a property bag.
#pragma once

#include "platform/com/persist.h"
#include "platform/com/property_bag.h"

inline constexpr IID IID_IPersistPropertyBag = MakeGuid("{37D84F60-42CB-11CE-8135-00AA004BB851}");

class IPersistPropertyBag : public IPersist {
public:
    // S_OK with every property at its default; E_UNEXPECTED when the object was already
    // initialised and cannot be again.
    virtual HRESULT InitNew() = 0;
    // S_OK with the properties read from pPropBag, each missing one at its default;
    // E_UNEXPECTED when the object was already initialised and cannot be again; E_FAIL for data
    // the object cannot take.
    virtual HRESULT Load(IPropertyBag* pPropBag, IErrorLog* pErrorLog) = 0;
    // S_OK with the properties written to pPropBag, the object clean when fClearDirty is set;
    // with fSaveAllProperties clear the object may leave out those at their defaults.
    virtual HRESULT Save(IPropertyBag* pPropBag, BOOL fClearDirty, BOOL fSaveAllProperties) = 0;
};
