/*
 * Binds window handles to their framework objects under one mutex, which each method holds for its
 * whole lookup or change. The lock covers the map only, not the lifetime of the object a lookup
 * returns.
 */
#include "platform/afx/chandle_map.h"

BOOL CHandleMap::SetPermanent(HWND hWnd, CWnd* pWnd) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // emplace leaves an existing entry alone, so binding the same pair again succeeds and another
    // object for that handle gets FALSE.
    auto [it, inserted] = m_permanent.emplace(hWnd, pWnd);
    return inserted || it->second == pWnd ? TRUE : FALSE;
}

void CHandleMap::RemoveHandle(HWND hWnd, const CWnd* pWnd) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_permanent.find(hWnd);
    // The object is compared too, so one object cannot remove another's binding.
    if (it != m_permanent.end() && it->second == pWnd)
        m_permanent.erase(it);
}

CWnd* CHandleMap::LookupPermanent(HWND hWnd) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_permanent.find(hWnd);
    return it != m_permanent.end() ? it->second : nullptr;
}

CHandleMap& AfxMapHWND() {
    // Never destroyed: windows may still be looked up while the process's statics go away.
    static CHandleMap* map = new CHandleMap;
    return *map;
}
