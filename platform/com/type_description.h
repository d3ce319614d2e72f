// The description object of one type of a TypeLibrary; it holds a reference to its library.
#pragma once

#include "platform/com/com_object.h"
#include "platform/com/type_library.h"

class TypeDescription final : public ComObject<ITypeInfo, IID_ITypeInfo> {
public:
    // A new description of type number index of library (which it keeps a reference to), with
    // one reference for the caller; null when memory runs out.
    static TypeDescription* Create(TypeLibrary* library, UINT index);

    HRESULT GetTypeAttr(TYPEATTR** ppTypeAttr) override;
    HRESULT GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) override;
    HRESULT GetVarDesc(UINT index, VARDESC** ppVarDesc) override;
    HRESULT GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) override;
    HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) override;
    HRESULT GetImplTypeFlags(UINT index, INT* pImplTypeFlags) override;
    HRESULT GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) override;
    HRESULT GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                             DWORD* pdwHelpContext, BSTR* pBstrHelpFile) override;
    HRESULT GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) override;
    HRESULT GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) override;
    void ReleaseTypeAttr(TYPEATTR* pTypeAttr) override;
    void ReleaseFuncDesc(FUNCDESC* pFuncDesc) override;
    void ReleaseVarDesc(VARDESC* pVarDesc) override;

private:
    TypeDescription(TypeLibrary* library, UINT index);
    ~TypeDescription();

    const TypeLibType& Type() const;
    const TypeLibMember* FindMember(MEMBERID memid) const;

    TypeLibrary* library_;
    UINT index_;
};
