/*
 * Implements a control that a container drives through COM interfaces and that draws itself
 * through OnDraw. DoVerb leads to OnDoVerb, which creates, moves, shows or hides the child window,
 * or runs a handler from the message map. Painting has two ways in, the window's own OnPaint and
 * the container's Draw, and the second needs no window. The nested interface classes reach the
 * control through pThis, and they share its window handle and client site. The last release ends
 * in OnFinalRelease, which destroys the window before the object.
 */
#include "platform/afx/cole_control.h"

#include "platform/afx/afx_dll_server.h"
#include "platform/afx/afx_property_frame.h"
#include "platform/afx/cpaint_dc.h"
#include "platform/afx/creset_prop_exchange.h"

IMPLEMENT_DYNAMIC(COleControl, CWnd)

BEGIN_MESSAGE_MAP(COleControl, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(COleControl, CWnd)
INTERFACE_PART(COleControl, IID_IOleObject, OleObject)
INTERFACE_PART(COleControl, IID_IOleInPlaceObject, OleInPlaceObject)
INTERFACE_PART(COleControl, IID_IOleWindow, OleInPlaceObject)
INTERFACE_PART(COleControl, IID_IViewObject, ViewObject)
INTERFACE_PART(COleControl, IID_IPersistPropertyBag, PersistPropertyBag)
INTERFACE_PART(COleControl, IID_IPersistStreamInit, PersistStreamInit)
INTERFACE_PART(COleControl, IID_IPersist, PersistStreamInit)
END_INTERFACE_MAP()

const AFX_EVENTMAP* COleControl::GetThisEventMap() {
    // The single null entry ends the list, so the base control has an empty event map.
    static const AFX_EVENTMAP_ENTRY entries[] = {{nullptr, 0, nullptr}};
    static const AFX_EVENTMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_EVENTMAP* COleControl::GetEventMap() const {
    return GetThisEventMap();
}

// The module is fixed at construction, so the destructor unlocks the same one that was locked
// here, whatever module is current by then.
COleControl::COleControl() : m_pOwnerState(m_pModuleState) {
    AfxOleLockApp(m_pOwnerState);
    EnableAutomation();
}

COleControl::~COleControl() {
    if (m_pClientSite != nullptr)
        m_pClientSite->Release();
    AfxOleUnlockApp(m_pOwnerState);
}

void COleControl::OnFinalRelease() {
    // The window's handlers and the destructors run below, and they need the control's own module
    // state whoever released the last reference.
    AFX_MANAGE_STATE(m_pOwnerState);
    // The window's handlers may take and give back references while it goes; the count must
    // not reach zero a second time.
    m_dwRef = 1;
    // With the count at 1, a handler that takes and gives back a reference moves it 1, 2, 1 and
    // never starts a second final release.
    if (m_hWnd != nullptr)
        DestroyWindow();
    delete this;
}

void COleControl::SetModifiedFlag(BOOL bModified) {
    m_bModified = bModified;
}

void COleControl::InitializeIIDs(const IID* piidPrimary, const IID* piidEvents) {
    m_piidPrimary = piidPrimary;
    m_piidEvents = piidEvents;
}

BOOL COleControl::GetDispatchIID(IID* pIID) {
    // Without a primary id the caller's IID is left untouched.
    if (m_piidPrimary == nullptr)
        return FALSE;
    *pIID = *m_piidPrimary;
    return TRUE;
}

BOOL COleControl::ExchangeVersion(CPropExchange* pPX, DWORD dwVersionDefault, BOOL bConvert) {
    return pPX->ExchangeVersion(m_dwVersionLoaded, dwVersionDefault, bConvert);
}

void COleControl::DoPropExchange(CPropExchange*) {}

// Resetting reuses the property list in DoPropExchange, so a derived class that lists a property
// there needs no separate reset code for it.
void COleControl::OnResetState() {
    CResetPropExchange reset;
    DoPropExchange(&reset);
}

void COleControl::OnDraw(CDC*, const CRect&, const CRect&) {}

void COleControl::OnPaint() {
    CPaintDC dc(this);
    CRect bounds;
    GetClientRect(&bounds);
    // The bounds are the whole client area, while the last argument is just the part being
    // repainted.
    OnDraw(&dc, bounds, CRect(dc.m_ps.rcPaint));
}

BOOL COleControl::OnProperties(LPMSG, HWND hWndParent, LPCRECT) {
    ULONG count = 0;
    const CLSID* pages = GetPropPageIDs(count);
    CString caption;
    caption.LoadString(GetUserTypeNameID());
    // A container may give no parent; the control's window, which may itself be null, is then the
    // owner.
    const HWND owner = hWndParent != nullptr ? hWndParent : m_hWnd;
    return SUCCEEDED(
        AfxOleShowPropertyFrame(owner, caption, GetControllingUnknown(), pages, count));
}

BOOL COleControl::CreateControlWindow(HWND hWndParent, const CRect& rcPos) {
    // A child's position is in its parent's client coordinates, and the rectangle is turned into a
    // size: (10, 20, 110, 70) gives a window at 10, 20 that is 100 wide and 50 high.
    return CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                    rcPos.left, rcPos.top, rcPos.Width(), rcPos.Height(), hWndParent, nullptr);
}

HRESULT COleControl::RunVerbEntry(const AFX_MSGMAP_ENTRY* entry, LPMSG lpMsg, HWND hWndParent,
                                  LPCRECT lpRect) {
    if (entry == nullptr)
        return OLEOBJ_E_INVALIDVERB;
    // The arguments travel as a pointer to this local, so a handler may use them only until it
    // returns.
    AFX_OLEVERB_ARGS args{lpMsg, hWndParent, lpRect};
    return entry->pfn(this, 0, reinterpret_cast<LPARAM>(&args)) != 0 ? S_OK : E_FAIL;
}

HRESULT COleControl::OnDoVerb(LONG iVerb, LPMSG lpMsg, HWND hWndParent, LPCRECT lpRect) {
    switch (iVerb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_UIACTIVATE:
    case OLEIVERB_INPLACEACTIVATE:
        // An existing window is reused: it moves only when a rectangle is given, and SW_SHOWNA
        // shows it without activating it.
        if (m_hWnd != nullptr) {
            if (lpRect != nullptr)
                MoveWindow(lpRect);
            ShowWindow(SW_SHOWNA);
            return S_OK;
        }
        // A first activation has to create the window, which takes both a parent and a rectangle.
        if (hWndParent == nullptr || lpRect == nullptr)
            return E_INVALIDARG;
        return CreateControlWindow(hWndParent, CRect(*lpRect)) ? S_OK : E_FAIL;
    // Hiding a control that has no window still succeeds.
    case OLEIVERB_HIDE:
        if (m_hWnd != nullptr)
            ShowWindow(SW_HIDE);
        return S_OK;
    case OLEIVERB_PROPERTIES:
        // The entry is found by its string id, not by its position; a null entry becomes
        // OLEOBJ_E_INVALIDVERB.
        return RunVerbEntry(FindMessageEntry(WM_AFX_OLEVERB, 0, AFX_IDS_VERB_PROPERTIES), lpMsg,
                            hWndParent, lpRect);
    default:
        break;
    }
    // Zero is OLEIVERB_PRIMARY and was handled above, so this turns away the negative verbs that
    // have no case, such as OLEIVERB_OPEN (-2).
    if (iVerb < 1)
        return OLEOBJ_E_INVALIDVERB;
    // The positive verbs are the verb entries in the order the maps list them.
    LONG number = 0;
    // The count runs on from a class's map into its base's. With two verb entries in the derived
    // map and one in the base, verb 3 is the base's, so adding a derived entry renumbers the
    // base's verbs.
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn != nullptr; ++entry) {
            // The message test comes first, so entries for other messages do not advance the
            // number.
            if (entry->nMessage == WM_AFX_OLEVERB && ++number == iVerb)
                return RunVerbEntry(entry, lpMsg, hWndParent, lpRect);
        }
    }
    return OLEOBJ_E_INVALIDVERB;
}

HRESULT COleControl::XOleObject::SetClientSite(IOleClientSite* pClientSite) {
    METHOD_PROLOGUE_EX(COleControl, OleObject)
    if (pClientSite != nullptr)
        pClientSite->AddRef();
    // The new site was referenced first, so setting the same site again cannot drop its last
    // reference here.
    if (pThis->m_pClientSite != nullptr)
        pThis->m_pClientSite->Release();
    pThis->m_pClientSite = pClientSite;
    return S_OK;
}

HRESULT COleControl::XOleObject::GetClientSite(IOleClientSite** ppClientSite) {
    METHOD_PROLOGUE_EX(COleControl, OleObject)
    if (ppClientSite == nullptr)
        return E_POINTER;
    *ppClientSite = pThis->m_pClientSite;
    // The caller gets a reference of its own to release. With no site set it gets null, and the
    // call still succeeds.
    if (pThis->m_pClientSite != nullptr)
        pThis->m_pClientSite->AddRef();
    return S_OK;
}

HRESULT COleControl::XOleObject::Close(DWORD) {
    METHOD_PROLOGUE_EX(COleControl, OleObject)
    // A site here has no way to take the data, so nothing is saved on the way out.
    if (pThis->m_hWnd != nullptr)
        pThis->DestroyWindow();
    return S_OK;
}

HRESULT COleControl::XOleObject::DoVerb(LONG iVerb, MSG* lpmsg, IOleClientSite*, LONG,
                                        HWND hwndParent, LPCRECT lprcPosRect) {
    METHOD_PROLOGUE_EX(COleControl, OleObject)
    // A verb's handler may release the container's last reference.
    pThis->InternalAddRef();
    const HRESULT hr = pThis->OnDoVerb(iVerb, lpmsg, hwndParent, lprcPosRect);
    // This may delete the control, so the result is in a local and pThis is not used afterwards.
    pThis->InternalRelease();
    return hr;
}

HRESULT COleControl::XOleObject::GetMiscStatus(DWORD, DWORD* pdwStatus) {
    METHOD_PROLOGUE_EX(COleControl, OleObject)
    if (pdwStatus == nullptr)
        return E_POINTER;
    *pdwStatus = pThis->GetMiscStatus();
    return S_OK;
}

HRESULT COleControl::XOleInPlaceObject::GetWindow(HWND* phwnd) {
    METHOD_PROLOGUE_EX(COleControl, OleInPlaceObject)
    if (phwnd == nullptr)
        return E_POINTER;
    *phwnd = pThis->m_hWnd;
    // Without a window the caller's handle is set to null as well as the call failing.
    return pThis->m_hWnd != nullptr ? S_OK : E_FAIL;
}

// Only the window goes; the control object and its client site stay.
HRESULT COleControl::XOleInPlaceObject::InPlaceDeactivate() {
    METHOD_PROLOGUE_EX(COleControl, OleInPlaceObject)
    if (pThis->m_hWnd != nullptr)
        pThis->DestroyWindow();
    return S_OK;
}

HRESULT COleControl::XOleInPlaceObject::SetObjectRects(LPCRECT lprcPosRect, LPCRECT) {
    METHOD_PROLOGUE_EX(COleControl, OleInPlaceObject)
    if (lprcPosRect == nullptr)
        return E_INVALIDARG;
    // The rectangle is not remembered, so there must be a window to move; the clip rectangle is
    // ignored.
    if (pThis->m_hWnd == nullptr)
        return OLE_E_NOTRUNNING;
    pThis->MoveWindow(lprcPosRect);
    return S_OK;
}

HRESULT COleControl::XViewObject::Draw(DWORD dwDrawAspect, LONG lindex, HDC hdcDraw,
                                       LPCRECTL lprcBounds) {
    METHOD_PROLOGUE_EX(COleControl, ViewObject)
    if (dwDrawAspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    // Only -1, the whole object, can be drawn.
    if (lindex != -1)
        return DV_E_LINDEX;
    if (hdcDraw == nullptr || lprcBounds == nullptr)
        return E_INVALIDARG;
    CDC dc;
    dc.Attach(hdcDraw);
    const CRect bounds(*lprcBounds);
    // Nothing is known about which part needs drawing, so the full bounds serve as the invalid
    // area too.
    pThis->OnDraw(&dc, bounds, bounds);
    // The context belongs to the caller, and the CDC destructor would delete it if it were still
    // attached.
    dc.Detach();
    return S_OK;
}
