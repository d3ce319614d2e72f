// COleDispatchImpl: the IDispatch of a framework object, served from the object's dispatch map
// and described by the object's type library. Every framework object carries one; it answers
// once the object has enabled automation.
#pragma once

#include "platform/com/dispatch.h"

class CCmdTarget;

class COleDispatchImpl final : public IDispatch {
public:
    explicit COleDispatchImpl(CCmdTarget* pOwner) : m_pOwner(pOwner) {}
    COleDispatchImpl(const COleDispatchImpl&) = delete;
    COleDispatchImpl& operator=(const COleDispatchImpl&) = delete;

    // The owner's IUnknown.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // The owner's GetTypeInfoCount.
    HRESULT GetTypeInfoCount(UINT* pctinfo) override;
    // The owner's description of its dispatch interface; E_NOTIMPL when it names none.
    HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    // Member names from the dispatch map, without regard to ASCII case; parameter names are not
    // known, so a call that names any fails with DISP_E_UNKNOWNNAME for them.
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                          DISPID* rgDispId) override;
    // A property takes DISPATCH_PROPERTYGET without arguments and DISPATCH_PROPERTYPUT with
    // its value (converted to the property's type), a method DISPATCH_METHOD with exactly its
    // positional arguments (each converted to its parameter's type). DISP_E_UNKNOWNINTERFACE for
    // an riid other than IID_NULL.
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                   DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                   UINT* puArgErr) override;

private:
    CCmdTarget* const m_pOwner;
};
