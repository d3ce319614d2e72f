// COleControl: the framework's control, a window that is also a component object. A container
// makes it through its class factory, feeds it its persisted properties, sets its client site
// and activates it in place as a child of one of its windows; scripts reach its properties and
// methods through its dispatch map. Its interfaces enter the control's module state.
#pragma once

#include "platform/afx/afx_event_map.h"
#include "platform/afx/cole_object_factory.h"
#include "platform/afx/cprop_exchange.h"
#include "platform/afx/crect.h"
#include "platform/afx/ctype_lib_cache.h"
#include "platform/afx/cwnd.h"
#include "platform/com/ole_in_place_object.h"
#include "platform/com/ole_object.h"
#include "platform/com/persist_property_bag.h"
#include "platform/com/persist_stream_init.h"
#include "platform/com/view_object.h"

using LPMSG = MSG*;
using LPOLECLIENTSITE = IOleClientSite*;

// The string id that names the properties verb in a control's verb map.
constexpr UINT AFX_IDS_VERB_PROPERTIES = 0xF1E1;

// Verb entries live in the message map under this framework-private message, with the verb's
// name string as their identifier; their handlers get these arguments.
constexpr UINT WM_AFX_OLEVERB = 0x0370;
struct AFX_OLEVERB_ARGS {
    LPMSG lpMsg;
    HWND hWndParent;
    LPCRECT lpRect;
};

// BOOL memberFxn(LPMSG lpMsg, HWND hWndParent, LPCRECT lpRect); nonzero when the verb was
// carried out. The n-th verb entry of the map (from 1) is also the control's verb n.
#define ON_OLEVERB(idsVerbName, memberFxn)                                                         \
    {WM_AFX_OLEVERB, 0, static_cast<UINT>(idsVerbName),                                            \
     [](CCmdTarget* self, WPARAM, LPARAM lParam) -> LRESULT {                                      \
         const auto* args = reinterpret_cast<const AFX_OLEVERB_ARGS*>(lParam);                     \
         return AFX_MSG_THIS_->memberFxn(args->lpMsg, args->hWndParent, args->lpRect);             \
     }},

class COleControl : public CWnd {
    DECLARE_DYNAMIC(COleControl)
public:
    // Counts as a live object of the current module (the one whose factory makes it) until it
    // is destroyed, and serves its dispatch map.
    COleControl();
    ~COleControl() override;

    // Marks the persistent properties changed (or saved); containers ask through IsDirty.
    void SetModifiedFlag(BOOL bModified = TRUE);
    BOOL IsModified() const { return m_bModified; }

    // The container's client site, without a reference; null while none is set.
    IOleClientSite* GetClientSite() const { return m_pClientSite; }

    // The ids of the control's dispatch interface (which QueryInterface then answers with the
    // IDispatch) and of its event interface. Both stay the caller's and must outlive the control.
    void InitializeIIDs(const IID* piidPrimary, const IID* piidEvents);
    BOOL GetDispatchIID(IID* pIID) override;

    // CPropExchange::ExchangeVersion with the version the control last loaded.
    BOOL ExchangeVersion(CPropExchange* pPX, DWORD dwVersionDefault, BOOL bConvert = TRUE);

    // Exchanges the persistent properties; the framework's own state has no stock properties
    // here, so the base exchanges nothing.
    virtual void DoPropExchange(CPropExchange* pPX);
    // Sets every property to its default through DoPropExchange.
    virtual void OnResetState();
    // Draws the control into pDC within rcBounds; rcInvalid is the part that needs it. Called
    // for the control's own WM_PAINT and for a container's IViewObject::Draw. Draws nothing here.
    virtual void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid);

    // The class's identity, as DECLARE_OLECREATE_EX, DECLARE_OLECTLTYPE and DECLARE_PROPPAGEIDS
    // give it: its class id, the string of its type name, its OLEMISC_ flags and its property
    // pages (cPropPages of them).
    virtual HRESULT GetClassID(LPCLSID pclsid) = 0;
    virtual UINT GetUserTypeNameID() = 0;
    virtual DWORD GetMiscStatus() = 0;
    virtual const CLSID* GetPropPageIDs(ULONG& cPropPages) = 0;
    // The control's events, which are listed but never fired here.
    virtual const AFX_EVENTMAP* GetEventMap() const;

    // The properties verb: shows the control's property pages (afx_property_frame.h), owned by
    // hWndParent (or the control's window). Nonzero when they were shown.
    virtual BOOL OnProperties(LPMSG lpMsg, HWND hWndParent, LPCRECT lpRect);

protected:
    // Creates the control's window as a child of hWndParent at rcPos; nonzero on success.
    virtual BOOL CreateControlWindow(HWND hWndParent, const CRect& rcPos);
    // S_OK once verb iVerb is done: the activation verbs create (or move) the window, the
    // properties verb and the positive verbs run the verb map's handlers.
    virtual HRESULT OnDoVerb(LONG iVerb, LPMSG lpMsg, HWND hWndParent, LPCRECT lpRect);

    void OnPaint();
    // Destroys the window first, so the derived class's handlers still see a whole object.
    void OnFinalRelease() override;

    static const AFX_EVENTMAP* GetThisEventMap();

    DECLARE_MESSAGE_MAP()
    DECLARE_INTERFACE_MAP()

    BEGIN_INTERFACE_PART(OleObject, IOleObject)
    HRESULT SetClientSite(IOleClientSite* pClientSite) override;
    HRESULT GetClientSite(IOleClientSite** ppClientSite) override;
    HRESULT Close(DWORD dwSaveOption) override;
    HRESULT DoVerb(LONG iVerb, MSG* lpmsg, IOleClientSite* pActiveSite, LONG lindex,
                   HWND hwndParent, LPCRECT lprcPosRect) override;
    HRESULT GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) override;
    END_INTERFACE_PART(OleObject)

    BEGIN_INTERFACE_PART(OleInPlaceObject, IOleInPlaceObject)
    HRESULT GetWindow(HWND* phwnd) override;
    HRESULT InPlaceDeactivate() override;
    HRESULT SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) override;
    END_INTERFACE_PART(OleInPlaceObject)

    BEGIN_INTERFACE_PART(ViewObject, IViewObject)
    HRESULT Draw(DWORD dwDrawAspect, LONG lindex, HDC hdcDraw, LPCRECTL lprcBounds) override;
    END_INTERFACE_PART(ViewObject)

    // Loading and InitNew take an object that was not initialised yet; a failed stream load
    // leaves every property at its default and the object uninitialised.
    BEGIN_INTERFACE_PART(PersistPropertyBag, IPersistPropertyBag)
    HRESULT GetClassID(CLSID* pClassID) override;
    HRESULT InitNew() override;
    HRESULT Load(IPropertyBag* pPropBag, IErrorLog* pErrorLog) override;
    HRESULT Save(IPropertyBag* pPropBag, BOOL fClearDirty, BOOL fSaveAllProperties) override;
    END_INTERFACE_PART(PersistPropertyBag)

    BEGIN_INTERFACE_PART(PersistStreamInit, IPersistStreamInit)
    HRESULT GetClassID(CLSID* pClassID) override;
    HRESULT IsDirty() override;
    HRESULT Load(IStream* pStm) override;
    HRESULT Save(IStream* pStm, BOOL fClearDirty) override;
    HRESULT GetSizeMax(ULARGE_INTEGER* pCbSize) override;
    HRESULT InitNew() override;
    END_INTERFACE_PART(PersistStreamInit)

private:
    HRESULT InitNewOnce();
    HRESULT RunVerbEntry(const AFX_MSGMAP_ENTRY* entry, LPMSG lpMsg, HWND hWndParent,
                         LPCRECT lpRect);

    IOleClientSite* m_pClientSite = nullptr;
    const IID* m_piidPrimary = nullptr;
    const IID* m_piidEvents = nullptr;
    DWORD m_dwVersionLoaded = 0;
    BOOL m_bModified = FALSE;
    BOOL m_bInitialized = FALSE;
    // The module that counts this control as one of its live objects.
    AFX_MODULE_STATE* const m_pOwnerState;
};

// Inside a control class: its type name string and OLEMISC_ flags.
#define DECLARE_OLECTLTYPE(class_name)                                                             \
public:                                                                                            \
    UINT GetUserTypeNameID() override;                                                             \
    DWORD GetMiscStatus() override;

#define IMPLEMENT_OLECTLTYPE(class_name, idsUserTypeName, dwOleMisc)                               \
    UINT class_name::GetUserTypeNameID() {                                                         \
        return idsUserTypeName;                                                                    \
    }                                                                                              \
    DWORD class_name::GetMiscStatus() {                                                            \
        return dwOleMisc;                                                                          \
    }

// Inside a control class: its property pages, listed between BEGIN_PROPPAGEIDS (with their
// number, at least one) and END_PROPPAGEIDS, one PROPPAGEID each.
#define DECLARE_PROPPAGEIDS(class_name)                                                            \
public:                                                                                            \
    const CLSID* GetPropPageIDs(ULONG& cPropPages) override;

#define BEGIN_PROPPAGEIDS(class_name, count)                                                       \
    const CLSID* class_name::GetPropPageIDs(ULONG& cPropPages) {                                   \
        static constexpr ULONG kDeclaredPages = count;                                             \
        static const CLSID pages[] = {

#define PROPPAGEID(clsid) clsid,

#define END_PROPPAGEIDS(class_name)                                                                \
    }                                                                                              \
    ;                                                                                              \
    static_assert(sizeof(pages) / sizeof(pages[0]) == kDeclaredPages,                              \
                  "the number of property pages matches the pages listed");                        \
    cPropPages = kDeclaredPages;                                                                   \
    return pages;                                                                                  \
    }
