// COleControl's persistence: its properties loaded from and saved to a property bag or a
// stream, through the control's DoPropExchange.
#include "platform/afx/cole_control.h"

#include "platform/afx/cpropbag_prop_exchange.h"
#include "platform/afx/cstream_prop_exchange.h"

// Both InitNew entry points end here. The flag tested is the one both Load methods test and set,
// so a control takes its starting state once, from whichever succeeds first; a later attempt gets
// E_UNEXPECTED.
HRESULT COleControl::InitNewOnce() {
    if (m_bInitialized)
        return E_UNEXPECTED;
    OnResetState();
    m_bInitialized = TRUE;
    // Cleared last, so a change flagged while the defaults were being set does not leave a new
    // control dirty.
    SetModifiedFlag(FALSE);
    return S_OK;
}

HRESULT COleControl::XPersistPropertyBag::GetClassID(CLSID* pClassID) {
    METHOD_PROLOGUE_EX(COleControl, PersistPropertyBag)
    return pThis->GetClassID(pClassID);
}

HRESULT COleControl::XPersistPropertyBag::InitNew() {
    METHOD_PROLOGUE_EX(COleControl, PersistPropertyBag)
    return pThis->InitNewOnce();
}

HRESULT COleControl::XPersistPropertyBag::Load(IPropertyBag* pPropBag, IErrorLog* pErrorLog) {
    METHOD_PROLOGUE_EX(COleControl, PersistPropertyBag)
    if (pPropBag == nullptr)
        return E_POINTER;
    if (pThis->m_bInitialized)
        return E_UNEXPECTED;
    // TRUE makes the exchange a load. Save passes FALSE to the same DoPropExchange, so one
    // property list serves both directions.
    CPropbagPropExchange exchange(pPropBag, pErrorLog, TRUE);
    pThis->DoPropExchange(&exchange);
    pThis->m_bInitialized = TRUE;
    pThis->SetModifiedFlag(FALSE);
    return S_OK;
}

HRESULT COleControl::XPersistPropertyBag::Save(IPropertyBag* pPropBag, BOOL fClearDirty, BOOL) {
    METHOD_PROLOGUE_EX(COleControl, PersistPropertyBag)
    if (pPropBag == nullptr)
        return E_POINTER;
    CPropbagPropExchange exchange(pPropBag, nullptr, FALSE);
    pThis->DoPropExchange(&exchange);
    // Tested before the modified flag is touched: after a failed save the control still counts as
    // changed.
    if (exchange.SaveFailed())
        return E_FAIL;
    if (fClearDirty)
        pThis->SetModifiedFlag(FALSE);
    return S_OK;
}

HRESULT COleControl::XPersistStreamInit::GetClassID(CLSID* pClassID) {
    METHOD_PROLOGUE_EX(COleControl, PersistStreamInit)
    return pThis->GetClassID(pClassID);
}

// S_FALSE is a success code too, so a caller must compare the result with S_OK; SUCCEEDED holds
// for both answers.
HRESULT COleControl::XPersistStreamInit::IsDirty() {
    METHOD_PROLOGUE_EX(COleControl, PersistStreamInit)
    return pThis->m_bModified ? S_OK : S_FALSE;
}

HRESULT COleControl::XPersistStreamInit::Load(IStream* pStm) {
    METHOD_PROLOGUE_EX(COleControl, PersistStreamInit)
    if (pStm == nullptr)
        return E_POINTER;
    if (pThis->m_bInitialized)
        return E_UNEXPECTED;
    CStreamPropExchange exchange(pStm, TRUE);
    pThis->DoPropExchange(&exchange);
    if (exchange.Failed()) {
        // Half-read data is worse than none: the control starts from its defaults instead.
        pThis->OnResetState();
        // m_bInitialized is still FALSE here, so a later Load or InitNew is accepted.
        return E_FAIL;
    }
    pThis->m_bInitialized = TRUE;
    pThis->SetModifiedFlag(FALSE);
    return S_OK;
}

HRESULT COleControl::XPersistStreamInit::Save(IStream* pStm, BOOL fClearDirty) {
    METHOD_PROLOGUE_EX(COleControl, PersistStreamInit)
    if (pStm == nullptr)
        return E_POINTER;
    CStreamPropExchange exchange(pStm, FALSE);
    pThis->DoPropExchange(&exchange);
    if (exchange.Failed())
        return STG_E_MEDIUMFULL;
    if (fClearDirty)
        pThis->SetModifiedFlag(FALSE);
    return S_OK;
}

HRESULT COleControl::XPersistStreamInit::GetSizeMax(ULARGE_INTEGER* pCbSize) {
    METHOD_PROLOGUE_EX(COleControl, PersistStreamInit)
    if (pCbSize == nullptr)
        return E_POINTER;
    // With no stream to write to, a full save pass serves just to add up the size. The figure fits
    // the property values of this moment, so it must be asked for again once they change.
    CStreamPropExchange counter(nullptr, FALSE);
    pThis->DoPropExchange(&counter);
    pCbSize->QuadPart = counter.GetSize();
    return S_OK;
}

HRESULT COleControl::XPersistStreamInit::InitNew() {
    METHOD_PROLOGUE_EX(COleControl, PersistStreamInit)
    return pThis->InitNewOnce();
}
