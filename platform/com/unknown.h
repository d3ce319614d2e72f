// The root of every COM interface: interface discovery and reference counting.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/sys/types.h"

inline constexpr IID IID_IUnknown = MakeGuid("{00000000-0000-0000-C000-000000000046}");

// An object lives while it holds references; the last Release destroys it, so interfaces are
// never deleted directly and need no virtual destructor.
class IUnknown {
public:
    // S_OK with *ppvObject holding a new reference, or E_NOINTERFACE with *ppvObject null.
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    // The new reference count, for diagnostics only.
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};
