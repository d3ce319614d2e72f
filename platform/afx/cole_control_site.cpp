/*
 * Hosts a COM control in a framework window: it makes the object, gives it a site, initialises and
 * activates it, then passes calls to its IDispatch. CreateControl runs these stages in a fixed
 * order, and a failure once the object exists goes through DestroyControl, which the destructor
 * also uses. m_pObject tells whether the site is occupied. m_pDispatch may be null for a live
 * control, and InvokeHelperV then refuses the call.
 */
#include "platform/afx/cole_control_site.h"

#include "platform/afx/cwnd.h"
#include "platform/com/class_object.h"
#include "platform/com/ole_in_place_object.h"
#include "platform/com/persist_property_bag.h"
#include "platform/com/persist_stream_init.h"

#include <vector>

IMPLEMENT_DYNAMIC(COleControlSite, CCmdTarget)

BEGIN_INTERFACE_MAP(COleControlSite, CCmdTarget)
INTERFACE_PART(COleControlSite, IID_IOleClientSite, OleClientSite)
END_INTERFACE_MAP()

namespace {

// A control made without persisted state starts from its defaults.
HRESULT InitNew(IOleObject* object) {
    // The first interface found decides, even when its InitNew fails. Calling both would break a
    // control whose two InitNew methods share one flag, as COleControl's do: the second would
    // return E_UNEXPECTED.
    IPersistStreamInit* stream = nullptr;
    if (SUCCEEDED(
            object->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&stream)))) {
        const HRESULT hr = stream->InitNew();
        stream->Release();
        return hr;
    }
    IPersistPropertyBag* bag = nullptr;
    if (SUCCEEDED(
            object->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&bag)))) {
        const HRESULT hr = bag->InitNew();
        bag->Release();
        return hr;
    }
    // A control with neither interface has nothing to initialise, which counts as success.
    return S_OK;
}

HWND ControlWindow(IOleObject* object) {
    IOleInPlaceObject* inPlace = nullptr;
    if (FAILED(object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace))))
        return nullptr;
    HWND hWnd = nullptr;
    if (FAILED(inPlace->GetWindow(&hWnd)))
        hWnd = nullptr;
    inPlace->Release();
    return hWnd;
}

} // namespace

COleControlSite::~COleControlSite() {
    DestroyControl();
}

HRESULT COleControlSite::CreateControl(REFCLSID clsid, LPCSTR lpszWindowName, DWORD dwStyle,
                                       const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // A site holds one control at a time; DestroyControl must empty it before another can be made.
    if (m_pObject != nullptr || pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr)
        return E_UNEXPECTED;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  reinterpret_cast<void**>(&m_pObject));
    if (FAILED(hr)) {
        m_pObject = nullptr;
        return hr;
    }
    // The site is set before InitNew and activation, so the control can already reach its host
    // during both.
    hr = m_pObject->SetClientSite(&m_xOleClientSite);
    if (SUCCEEDED(hr))
        hr = InitNew(m_pObject);
    RECT position = rect;
    if (SUCCEEDED(hr))
        hr = m_pObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &m_xOleClientSite, 0,
                               pParentWnd->m_hWnd, &position);
    if (SUCCEEDED(hr)) {
        // The window is asked for after activation, since that is the step that creates it.
        m_hWnd = ControlWindow(m_pObject);
        if (m_hWnd == nullptr)
            hr = E_FAIL;
    }
    if (FAILED(hr)) {
        DestroyControl();
        return hr;
    }
    // DoVerb takes no identifier, title or style, so these are applied to the finished window.
    SetWindowLongPtrA(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(nID));
    if (lpszWindowName != nullptr)
        SetWindowTextA(m_hWnd, lpszWindowName);
    if ((dwStyle & WS_VISIBLE) == 0)
        ::ShowWindow(m_hWnd, SW_HIDE);
    if ((dwStyle & WS_DISABLED) != 0)
        ::EnableWindow(m_hWnd, FALSE);
    // A control without automation can still be hosted; calls on it then fail.
    if (FAILED(m_pObject->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_pDispatch))))
        m_pDispatch = nullptr;
    return S_OK;
}

void COleControlSite::DestroyControl() {
    if (m_pDispatch != nullptr) {
        m_pDispatch->Release();
        m_pDispatch = nullptr;
    }
    if (m_pObject != nullptr) {
        IOleObject* object = m_pObject;
        // The member is emptied before Close, so a DestroyControl re-entered from the control's
        // shutdown finds nothing and cannot release the object twice.
        m_pObject = nullptr;
        object->Close(OLECLOSE_NOSAVE);
        object->SetClientSite(nullptr);
        object->Release();
    }
    m_hWnd = nullptr;
}

HRESULT COleControlSite::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet,
                                       VARIANT* pvarResult, const VARIANT* pArgs, UINT cArgs) {
    if (m_pDispatch == nullptr)
        return E_NOINTERFACE;
    if (cArgs > 0 && pArgs == nullptr)
        return E_POINTER;
    // Invoke takes its arguments last to first; it only reads them, so plain copies lend them.
    std::vector<VARIANT> reversed(pArgs, pArgs + cArgs);
    // Arguments a, b, c become c, b, a: with cArgs 3, reversed[0] takes pArgs[2].
    for (UINT i = 0; i < cArgs; ++i)
        reversed[i] = pArgs[cArgs - 1 - i];
    // A put must name its new value DISPID_PROPERTYPUT. Named arguments come first in the array,
    // so the name belongs to reversed[0], the caller's last argument.
    DISPID named = DISPID_PROPERTYPUT;
    const bool put = (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    DISPPARAMS params{cArgs > 0 ? reversed.data() : nullptr, put ? &named : nullptr, cArgs,
                      put ? 1u : 0u};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info{};
    UINT argErr = 0;
    HRESULT hr = m_pDispatch->Invoke(dwDispID, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &params,
                                     pvarResult != nullptr ? &result : nullptr, &info, &argErr);
    // The caller of Invoke owns these strings. They are null unless the control filled them in,
    // and SysFreeString accepts null.
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    if (SUCCEEDED(hr) && pvarResult != nullptr) {
        // VT_EMPTY asks for the result as it came. Otherwise a VT_I2 result with vtRet VT_I4, say,
        // is converted in place.
        if (vtRet != VT_EMPTY && result.vt != vtRet)
            hr = VariantChangeType(&result, &result, 0, vtRet);
        if (SUCCEEDED(hr)) {
            VariantClear(pvarResult);
            *pvarResult = result;
            // The assignment copied the bits, so the result now belongs to pvarResult. Emptying
            // the local keeps the VariantClear below from freeing it.
            VariantInit(&result);
        }
    }
    VariantClear(&result);
    return hr;
}
