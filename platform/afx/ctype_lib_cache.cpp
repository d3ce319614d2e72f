/*
 * Caches one type library, for the last locale loaded, and one type info, for the last GUID found
 * in it, so that repeated queries need no new lookup. GetTypeLib and GetTypeInfoOfGuid take
 * m_mutex and then call LoadLocked, which relies on the lock being held. The cache keeps its own
 * reference on each object and adds another for the pointer it hands out, which the caller must
 * release.
 */
#include "platform/afx/ctype_lib_cache.h"

#include "platform/afx/ccmd_target.h"

CTypeLibCache::~CTypeLibCache() {
    if (m_ptinfo != nullptr)
        m_ptinfo->Release();
    if (m_ptlib != nullptr)
        m_ptlib->Release();
}

HRESULT CTypeLibCache::LoadLocked(CCmdTarget* pTarget, LCID lcid) {
    if (m_ptlib != nullptr && m_lcid == lcid)
        return S_OK;
    ITypeLib* library = nullptr;
    // Loaded into a local first, so a failure leaves the cached library and its locale as they
    // were.
    const HRESULT hr = pTarget->GetTypeLib(lcid, &library);
    if (FAILED(hr))
        return hr;
    // The type info belongs to the old library and goes with it; if it stayed, a request for the
    // same GUID would get the previous locale's info.
    if (m_ptinfo != nullptr) {
        m_ptinfo->Release();
        m_ptinfo = nullptr;
    }
    if (m_ptlib != nullptr)
        m_ptlib->Release();
    m_ptlib = library;
    m_lcid = lcid;
    return S_OK;
}

HRESULT CTypeLibCache::GetTypeLib(CCmdTarget* pTarget, LCID lcid, ITypeLib** ppTypeLib) {
    if (ppTypeLib == nullptr)
        return E_POINTER;
    *ppTypeLib = nullptr;
    std::lock_guard<std::mutex> guard(m_mutex);
    const HRESULT hr = LoadLocked(pTarget, lcid);
    if (FAILED(hr))
        return hr;
    m_ptlib->AddRef();
    *ppTypeLib = m_ptlib;
    return S_OK;
}

HRESULT CTypeLibCache::GetTypeInfoOfGuid(CCmdTarget* pTarget, LCID lcid, REFGUID guid,
                                         ITypeInfo** ppTypeInfo) {
    if (ppTypeInfo == nullptr)
        return E_POINTER;
    *ppTypeInfo = nullptr;
    std::lock_guard<std::mutex> guard(m_mutex);
    HRESULT hr = LoadLocked(pTarget, lcid);
    if (FAILED(hr))
        return hr;
    // There is a single slot, so callers alternating between two GUIDs cause a lookup each time; a
    // failed lookup leaves the slot unchanged.
    if (m_ptinfo == nullptr || !(m_guidInfo == guid)) {
        ITypeInfo* info = nullptr;
        hr = m_ptlib->GetTypeInfoOfGuid(guid, &info);
        if (FAILED(hr))
            return hr;
        if (m_ptinfo != nullptr)
            m_ptinfo->Release();
        m_ptinfo = info;
        m_guidInfo = guid;
    }
    m_ptinfo->AddRef();
    *ppTypeInfo = m_ptinfo;
    return S_OK;
}
