/*
 * Looks up messages and interfaces in chained static tables and keeps the reference count of
 * component objects. Each lookup starts at the map from the virtual getter, which is the most
 * derived one, and follows pfnGetBaseMap down to the empty root maps defined here. Interface
 * queries go through GetInterface and add a reference only when something was found. Type
 * descriptions come from the virtual library and cache getters, whose defaults supply none.
 */
#include "platform/afx/ccmd_target.h"

#include "platform/afx/ctype_lib_cache.h"
#include "platform/com/type_lib.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() : m_pModuleState(AfxGetModuleState()) {}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
    // The null base function ends the walk from map to map, and the entry with a null pfn ends the
    // loop inside a map; the root interface map ends in the same way with a null piid.
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const {
    // The first match wins, so an entry in a derived class hides one for the same message, code
    // and id in its base.
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn != nullptr; ++entry) {
            if (entry->nMessage == message && entry->nCode == code && entry->nID == id)
                return entry;
        }
    }
    return nullptr;
}

const AFX_DISPMAP* CCmdTarget::GetThisDispatchMap() {
    static const AFX_DISPMAP_ENTRY entries[] = {
        {nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr}};
    static const AFX_DISPMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_DISPMAP* CCmdTarget::GetDispatchMap() const {
    return GetThisDispatchMap();
}

const AFX_INTERFACEMAP* CCmdTarget::GetThisInterfaceMap() {
    static const AFX_INTERFACEMAP_ENTRY entries[] = {{nullptr, nullptr}};
    static const AFX_INTERFACEMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_INTERFACEMAP* CCmdTarget::GetInterfaceMap() const {
    return GetThisInterfaceMap();
}

ULONG CCmdTarget::InternalAddRef() {
    return static_cast<ULONG>(++m_dwRef);
}

ULONG CCmdTarget::InternalRelease() {
    // The result of the atomic decrement is tested rather than a second read of m_dwRef, so when
    // two threads release together just one sees 0. A new object starts at 1: one AddRef makes 2,
    // and two releases give 1, then 0.
    const LONG left = --m_dwRef;
    // Nothing of the object is touched after the final release: it may be gone.
    if (left == 0)
        OnFinalRelease();
    return static_cast<ULONG>(left);
}

void CCmdTarget::OnFinalRelease() {
    // Requires an object allocated with new; a class that lives elsewhere has to override this.
    delete this;
}

HRESULT CCmdTarget::InternalQueryInterface(REFIID iid, void** ppvObj) {
    if (ppvObj == nullptr)
        return E_POINTER;
    // The cast from void* is valid only if every pfnGet returns a pointer that can be used as an
    // IUnknown.
    auto* unknown = static_cast<IUnknown*>(GetInterface(iid));
    *ppvObj = unknown;
    if (unknown == nullptr)
        return E_NOINTERFACE;
    InternalAddRef();
    return S_OK;
}

void* CCmdTarget::GetInterface(REFIID iid) {
    if (iid == IID_IUnknown)
        return GetControllingUnknown();
    if (m_bAutomation) {
        IID dispatchIID;
        // The dispatch part is tried before the interface maps, so it wins over a map entry for
        // the same id. dispatchIID is read only after GetDispatchIID returned TRUE, since it is
        // not initialized.
        if (iid == IID_IDispatch || (GetDispatchIID(&dispatchIID) && iid == dispatchIID))
            return static_cast<IDispatch*>(&m_xDispatch);
    }
    for (const AFX_INTERFACEMAP* map = GetInterfaceMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_INTERFACEMAP_ENTRY* entry = map->pEntry; entry->piid != nullptr; ++entry) {
            if (*entry->piid == iid)
                return entry->pfnGet(this);
        }
    }
    return nullptr;
}

IUnknown* CCmdTarget::GetControllingUnknown() {
    // COM expects the same IUnknown from an object every time. Enabling automation switches the
    // answer from the first map part to m_xDispatch, so it belongs before any interface is handed
    // out.
    if (m_bAutomation)
        return static_cast<IDispatch*>(&m_xDispatch);
    for (const AFX_INTERFACEMAP* map = GetInterfaceMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        // A map whose first entry is already the terminator adds no interface, and the walk moves
        // on to its base.
        if (map->pEntry->piid != nullptr)
            return map->pEntry->pfnGet(this);
    }
    return nullptr;
}

void CCmdTarget::EnableAutomation() {
    m_bAutomation = true;
}

IDispatch* CCmdTarget::GetIDispatch(BOOL bAddRef) {
    if (!m_bAutomation)
        return nullptr;
    if (bAddRef)
        InternalAddRef();
    return &m_xDispatch;
}

UINT CCmdTarget::GetTypeInfoCount() {
    return 0;
}

HRESULT CCmdTarget::GetTypeLib(LCID, ITypeLib** ppTypeLib) {
    if (ppTypeLib != nullptr)
        *ppTypeLib = nullptr;
    return TYPE_E_CANTLOADLIBRARY;
}

CTypeLibCache* CCmdTarget::GetTypeLibCache() {
    return nullptr;
}

BOOL CCmdTarget::GetDispatchIID(IID*) {
    return FALSE;
}

HRESULT CCmdTarget::GetTypeInfoOfGuid(LCID lcid, REFGUID guid, ITypeInfo** ppTypeInfo) {
    if (ppTypeInfo == nullptr)
        return E_POINTER;
    *ppTypeInfo = nullptr;
    // With a cache the object's own GetTypeLib is not called from here; the cache's result is
    // returned as it is.
    if (CTypeLibCache* cache = GetTypeLibCache())
        return cache->GetTypeInfoOfGuid(this, lcid, guid, ppTypeInfo);
    ITypeLib* library = nullptr;
    HRESULT hr = GetTypeLib(lcid, &library);
    if (FAILED(hr))
        return hr;
    hr = library->GetTypeInfoOfGuid(guid, ppTypeInfo);
    // Gives back the reference from GetTypeLib whether or not the lookup found guid.
    library->Release();
    return hr;
}

// These three forward an interface part's IUnknown calls to the object around it, so that all its
// parts share one count and one set of interfaces.
HRESULT AfxPartQueryInterface(CCmdTarget* pOuter, REFIID iid, void** ppvObj) {
    return pOuter->ExternalQueryInterface(iid, ppvObj);
}

ULONG AfxPartAddRef(CCmdTarget* pOuter) {
    return pOuter->ExternalAddRef();
}

ULONG AfxPartRelease(CCmdTarget* pOuter) {
    return pOuter->ExternalRelease();
}
