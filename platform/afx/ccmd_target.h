// CCmdTarget: the root of message maps. Every class that handles messages through a map derives
// from it; the control framework adds its dispatch and interface maps beside the message map,
// and the reference count of the objects that are also component objects.
#pragma once

#include "platform/afx/afx_dispatch_map.h"
#include "platform/afx/afx_interface_map.h"
#include "platform/afx/cobject.h"
#include "platform/afx/cole_dispatch_impl.h"
#include "platform/afx/message_map.h"
#include "platform/afx/module_state.h"

#include <atomic>

class CTypeLibCache;
class ITypeLib;
class ITypeInfo;

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // The first entry for the message (and, for WM_COMMAND, the code and identifier) in this
    // object's map, then in the maps it chains to; null when no map handles it.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT code, UINT id) const;

    // An object that hands out interfaces lives by its reference count, which starts at 1 for
    // whoever made it; the release that ends the count calls OnFinalRelease. Objects are not
    // aggregated here, so the External calls are the Internal ones. Each returns the new count.
    ULONG InternalAddRef();
    ULONG InternalRelease();
    ULONG ExternalAddRef() { return InternalAddRef(); }
    ULONG ExternalRelease() { return InternalRelease(); }
    // S_OK with a new reference to interface iid in *ppvObj; E_NOINTERFACE with null.
    HRESULT InternalQueryInterface(REFIID iid, void** ppvObj);
    HRESULT ExternalQueryInterface(REFIID iid, void** ppvObj) {
        return InternalQueryInterface(iid, ppvObj);
    }
    // The interface for iid, without a reference, or null: IUnknown is the object's identity
    // (GetControllingUnknown), IDispatch and the object's dispatch interface (GetDispatchIID)
    // the dispatch map once automation is enabled, else the first interface map entry for iid.
    void* GetInterface(REFIID iid);
    // The object's IUnknown, without a reference: its IDispatch once automation is enabled, else
    // the first part of its interface maps (the most derived class's first); null when the
    // object has no interfaces at all.
    IUnknown* GetControllingUnknown();

    // Serves the dispatch map through IDispatch from now on.
    void EnableAutomation();
    // The object's IDispatch (with a new reference when bAddRef), or null before automation is
    // enabled.
    IDispatch* GetIDispatch(BOOL bAddRef);

    // The description of the dispatch interface: the number of type descriptions (0 or 1), the
    // library they come from, the cache that keeps it, and the dispatch interface's id (FALSE
    // when the object names none). The defaults describe nothing.
    virtual UINT GetTypeInfoCount();
    // S_OK with a new reference to the library for locale lcid; here TYPE_E_CANTLOADLIBRARY.
    virtual HRESULT GetTypeLib(LCID lcid, ITypeLib** ppTypeLib);
    // The cache of the object's type library, or null when it keeps none.
    virtual CTypeLibCache* GetTypeLibCache();
    virtual BOOL GetDispatchIID(IID* pIID);
    // S_OK with a new reference to the description of guid from the object's library (through
    // its cache when it has one); the library's failure otherwise.
    HRESULT GetTypeInfoOfGuid(LCID lcid, REFGUID guid, ITypeInfo** ppTypeInfo);

protected:
    // Deletes the object.
    virtual void OnFinalRelease();

    // The root map, which handles nothing.
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // The root dispatch and interface maps, which are empty.
    static const AFX_DISPMAP* GetThisDispatchMap();
    virtual const AFX_DISPMAP* GetDispatchMap() const;
    static const AFX_INTERFACEMAP* GetThisInterfaceMap();
    virtual const AFX_INTERFACEMAP* GetInterfaceMap() const;

    // The module state the object belongs to: the one current when it was made (a window takes
    // the one current when its window is made). Component entry points enter it.
    AFX_MODULE_STATE* m_pModuleState;
    std::atomic<LONG> m_dwRef{1};

private:
    friend class COleDispatchImpl;

    COleDispatchImpl m_xDispatch{this};
    bool m_bAutomation = false;
};
