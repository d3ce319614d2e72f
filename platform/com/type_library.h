// The type-library object over a decoded library: it owns the data, and every type description
// it hands out keeps it alive.
#pragma once

#include "platform/com/com_object.h"
#include "platform/com/type_lib.h"
#include "platform/com/typelib_model.h"

class TypeLibrary final : public ComObject<ITypeLib, IID_ITypeLib> {
public:
    // A new library holding lib, with one reference for the caller; null when memory runs out.
    static TypeLibrary* Create(TypeLibData&& lib);

    const TypeLibData& Data() const { return data_; }

    // Hands out the strings of GetDocumentation: each output that is given receives a new copy
    // of its text; E_OUTOFMEMORY, with every output null, when one cannot be made.
    static HRESULT CopyDocumentation(const std::string& name, const std::string& doc,
                                     const std::string& helpFile, BSTR* pBstrName,
                                     BSTR* pBstrDocString, DWORD* pdwHelpContext,
                                     BSTR* pBstrHelpFile);

    UINT GetTypeInfoCount() override;
    HRESULT GetTypeInfo(UINT index, ITypeInfo** ppTInfo) override;
    HRESULT GetTypeInfoType(UINT index, TYPEKIND* pTKind) override;
    HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTInfo) override;
    HRESULT GetLibAttr(TLIBATTR** ppTLibAttr) override;
    HRESULT GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString,
                             DWORD* pdwHelpContext, BSTR* pBstrHelpFile) override;
    void ReleaseTLibAttr(TLIBATTR* pTLibAttr) override;

private:
    explicit TypeLibrary(TypeLibData&& lib) : data_(std::move(lib)) {}
    ~TypeLibrary() = default;

    const TypeLibData data_;
};
