// CTypeLibCache: keeps a class's type library once it was loaded, and the description of one
// type from it, so that automation does not read the registry and the module again on every
// call. One cache serves one library; IMPLEMENT_OLETYPELIB gives each class its own.
#pragma once

#include "platform/com/type_lib.h"
#include "platform/com/typelib_registration.h"

#include <mutex>

class CCmdTarget;

using LPTYPELIB = ITypeLib*;

class CTypeLibCache {
public:
    CTypeLibCache() = default;
    ~CTypeLibCache();
    CTypeLibCache(const CTypeLibCache&) = delete;
    CTypeLibCache& operator=(const CTypeLibCache&) = delete;

    // S_OK with a new reference to the library for locale lcid, loaded through
    // pTarget->GetTypeLib the first time (and again when another locale is asked for); the
    // load's failure otherwise, with null. Any thread.
    HRESULT GetTypeLib(CCmdTarget* pTarget, LCID lcid, ITypeLib** ppTypeLib);
    // S_OK with a new reference to the description of guid from that library, kept for the next
    // call that asks for the same guid; the library's failure otherwise, with null.
    HRESULT GetTypeInfoOfGuid(CCmdTarget* pTarget, LCID lcid, REFGUID guid, ITypeInfo** ppTypeInfo);

private:
    HRESULT LoadLocked(CCmdTarget* pTarget, LCID lcid);

    std::mutex m_mutex;
    ITypeLib* m_ptlib = nullptr;
    LCID m_lcid = 0;
    ITypeInfo* m_ptinfo = nullptr;
    GUID m_guidInfo{};
};

// Inside a class: GetTypeLib and GetTypeLibCache for its registered type library.
#define DECLARE_OLETYPELIB(class_name)                                                             \
public:                                                                                            \
    HRESULT GetTypeLib(LCID lcid, ITypeLib** ppTypeLib) override;                                  \
    CTypeLibCache* GetTypeLibCache() override;                                                     \
    UINT GetTypeInfoCount() override {                                                             \
        return 1;                                                                                  \
    }

// The library registered under tlid with that version (LoadRegTypeLib), for the locale asked.
#define IMPLEMENT_OLETYPELIB(class_name, tlid, wVerMajor, wVerMinor)                               \
    HRESULT class_name::GetTypeLib(LCID lcid, ITypeLib** ppTypeLib) {                              \
        return LoadRegTypeLib(tlid, wVerMajor, wVerMinor, lcid, ppTypeLib);                        \
    }                                                                                              \
    CTypeLibCache* class_name::GetTypeLibCache() {                                                 \
        static CTypeLibCache cache;                                                                \
        return &cache;                                                                             \
    }
