// The root of the persistence interfaces: the class whose data an object saves.
#pragma once

#include "platform/com/unknown.h"

inline constexpr IID IID_IPersist = MakeGuid("{0000010C-0000-0000-C000-000000000046}");

class IPersist : public IUnknown {
public:
    // S_OK with the object's class id in *pClassID.
    virtual HRESULT GetClassID(CLSID* pClassID) = 0;
};
