// The embedding side of a control: its site, its verbs and how it is closed. Only the calls an
// embedding container makes here exist; host names, monikers, data transfer, verb lists,
// extents, advise sinks and colour schemes are left out, and in-place activation takes its
// parent window and rectangle from DoVerb rather than from an in-place site.
#pragma once

#include "platform/com/client_site.h"
#include "platform/sys/windef.h"

struct MSG;

inline constexpr IID IID_IOleObject = MakeGuid("{00000112-0000-0000-C000-000000000046}");

constexpr LONG OLEIVERB_PRIMARY = 0;
constexpr LONG OLEIVERB_SHOW = -1;
constexpr LONG OLEIVERB_OPEN = -2;
constexpr LONG OLEIVERB_HIDE = -3;
constexpr LONG OLEIVERB_UIACTIVATE = -4;
constexpr LONG OLEIVERB_INPLACEACTIVATE = -5;
constexpr LONG OLEIVERB_DISCARDUNDOSTATE = -6;
constexpr LONG OLEIVERB_PROPERTIES = -7;

constexpr DWORD OLECLOSE_SAVEIFDIRTY = 0;
constexpr DWORD OLECLOSE_NOSAVE = 1;
constexpr DWORD OLECLOSE_PROMPTSAVE = 2;

// Aspects of an object's picture; only its content is drawn here.
constexpr DWORD DVASPECT_CONTENT = 1;

// What an object tells its container about itself (GetMiscStatus, and the registry's
// MiscStatus value).
constexpr DWORD OLEMISC_RECOMPOSEONRESIZE = 0x00000001;
constexpr DWORD OLEMISC_ONLYICONIC = 0x00000002;
constexpr DWORD OLEMISC_INSERTNOTREPLACE = 0x00000004;
constexpr DWORD OLEMISC_STATIC = 0x00000008;
constexpr DWORD OLEMISC_CANTLINKINSIDE = 0x00000010;
constexpr DWORD OLEMISC_CANLINKBYOLE1 = 0x00000020;
constexpr DWORD OLEMISC_ISLINKOBJECT = 0x00000040;
constexpr DWORD OLEMISC_INSIDEOUT = 0x00000080;
constexpr DWORD OLEMISC_ACTIVATEWHENVISIBLE = 0x00000100;
constexpr DWORD OLEMISC_RENDERINGISDEVICEINDEPENDENT = 0x00000200;
constexpr DWORD OLEMISC_INVISIBLEATRUNTIME = 0x00000400;
constexpr DWORD OLEMISC_ALWAYSRUN = 0x00000800;
constexpr DWORD OLEMISC_ACTSLIKEBUTTON = 0x00001000;
constexpr DWORD OLEMISC_ACTSLIKELABEL = 0x00002000;
constexpr DWORD OLEMISC_NOUIACTIVATE = 0x00004000;
constexpr DWORD OLEMISC_ALIGNABLE = 0x00008000;
constexpr DWORD OLEMISC_SIMPLEFRAME = 0x00010000;
constexpr DWORD OLEMISC_SETCLIENTSITEFIRST = 0x00020000;

class IOleObject : public IUnknown {
public:
    // S_OK once the object keeps pClientSite (one reference, the previous site released);
    // null detaches it from its site.
    virtual HRESULT SetClientSite(IOleClientSite* pClientSite) = 0;
    // S_OK with a new reference to the site in *ppClientSite, null when there is none.
    virtual HRESULT GetClientSite(IOleClientSite** ppClientSite) = 0;
    // S_OK once the object is back in its loaded state: windows destroyed, in-place activation
    // ended, its data saved first when dwSaveOption asks for it and it is dirty.
    virtual HRESULT Close(DWORD dwSaveOption) = 0;
    // S_OK once verb iVerb is carried out. OLEIVERB_INPLACEACTIVATE (and OLEIVERB_SHOW,
    // OLEIVERB_PRIMARY for a control) create the object's window as a child of hwndParent at
    // *lprcPosRect, in hwndParent's client coordinates; OLEIVERB_PROPERTIES shows its property
    // pages. OLEOBJ_E_INVALIDVERB for a verb it does not know; E_INVALIDARG for an activation
    // without a parent or a rectangle.
    virtual HRESULT DoVerb(LONG iVerb, MSG* lpmsg, IOleClientSite* pActiveSite, LONG lindex,
                           HWND hwndParent, LPCRECT lprcPosRect) = 0;
    // S_OK with the object's OLEMISC_ flags for aspect dwAspect in *pdwStatus.
    virtual HRESULT GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) = 0;
};
