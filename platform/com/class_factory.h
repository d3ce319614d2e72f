// Class objects: what a module hands out for each class it serves, to make its instances.
#pragma once

#include "platform/com/unknown.h"

inline constexpr IID IID_IClassFactory = MakeGuid("{00000001-0000-0000-C000-000000000046}");

class IClassFactory : public IUnknown {
public:
    // S_OK with *ppvObject holding interface riid of a new instance; CLASS_E_NOAGGREGATION when
    // pUnkOuter is given and the class cannot be aggregated; E_NOINTERFACE or E_OUTOFMEMORY with
    // *ppvObject null.
    virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
    // S_OK. While a lock taken with TRUE is held, the module answers DllCanUnloadNow with
    // S_FALSE; FALSE gives the lock back.
    virtual HRESULT LockServer(BOOL fLock) = 0;
};
