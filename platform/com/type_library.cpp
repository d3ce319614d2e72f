/*
 * Serves a decoded library from data that stays constant after construction, so indexes and
 * references into it hold for the object's whole life. Type descriptions are created on request
 * and each holds a reference to the library; the library keeps none to them, which avoids a
 * reference cycle. GetTypeInfo is the single place where they are made, and CopyDocumentation
 * supplies the help strings for both classes.
 */
#include "platform/com/type_library.h"

#include "platform/com/type_description.h"

#include <new>

// When the allocation fails the constructor never runs, so lib still holds its data.
TypeLibrary* TypeLibrary::Create(TypeLibData&& lib) {
    return new (std::nothrow) TypeLibrary(std::move(lib));
}

UINT TypeLibrary::GetTypeInfoCount() {
    return static_cast<UINT>(data_.types.size());
}

// Each call makes a new object, so two requests for one index give different pointers.
HRESULT TypeLibrary::GetTypeInfo(UINT index, ITypeInfo** ppTInfo) {
    if (ppTInfo == nullptr)
        return E_INVALIDARG;
    *ppTInfo = nullptr;
    if (index >= data_.types.size())
        return TYPE_E_ELEMENTNOTFOUND;
    *ppTInfo = TypeDescription::Create(this, index);
    return *ppTInfo != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT TypeLibrary::GetTypeInfoType(UINT index, TYPEKIND* pTKind) {
    if (pTKind == nullptr)
        return E_INVALIDARG;
    if (index >= data_.types.size())
        return TYPE_E_ELEMENTNOTFOUND;
    *pTKind = data_.types[index].kind;
    return S_OK;
}

HRESULT TypeLibrary::GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTInfo) {
    if (ppTInfo == nullptr)
        return E_INVALIDARG;
    *ppTInfo = nullptr;
    // With duplicate GUIDs the lowest index wins. A match can still end in E_OUTOFMEMORY from
    // GetTypeInfo.
    for (UINT i = 0; i < data_.types.size(); ++i) {
        if (data_.types[i].guid == guid)
            return GetTypeInfo(i, ppTInfo);
    }
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeLibrary::GetLibAttr(TLIBATTR** ppTLibAttr) {
    if (ppTLibAttr == nullptr)
        return E_INVALIDARG;
    *ppTLibAttr = new (std::nothrow)
        TLIBATTR{data_.guid, data_.lcid, data_.majorVersion, data_.minorVersion, data_.flags};
    return *ppTLibAttr != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT TypeLibrary::GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString,
                                      DWORD* pdwHelpContext, BSTR* pBstrHelpFile) {
    if (index == -1)
        return CopyDocumentation(data_.name, data_.helpString, data_.helpFile, pBstrName,
                                 pBstrDocString, pdwHelpContext, pBstrHelpFile);
    // A library of three types accepts -1 to 2; 3 and -2 are refused with the outputs left
    // untouched.
    if (index < 0 || static_cast<size_t>(index) >= data_.types.size())
        return TYPE_E_ELEMENTNOTFOUND;
    const TypeLibType& type = data_.types[static_cast<size_t>(index)];
    return CopyDocumentation(type.name, type.helpString, data_.helpFile, pBstrName, pBstrDocString,
                             pdwHelpContext, pBstrHelpFile);
}

void TypeLibrary::ReleaseTLibAttr(TLIBATTR* pTLibAttr) {
    delete pTLibAttr;
}

// The two arrays run in parallel: entry i of texts is copied to entry i of outputs.
HRESULT TypeLibrary::CopyDocumentation(const std::string& name, const std::string& doc,
                                       const std::string& helpFile, BSTR* pBstrName,
                                       BSTR* pBstrDocString, DWORD* pdwHelpContext,
                                       BSTR* pBstrHelpFile) {
    BSTR* outputs[] = {pBstrName, pBstrDocString, pBstrHelpFile};
    const std::string* texts[] = {&name, &doc, &helpFile};
    bool complete = true;
    for (int i = 0; i < 3; ++i) {
        if (outputs[i] == nullptr)
            continue;
        *outputs[i] = BstrFromUtf8(*texts[i]);
        // A failure does not end the loop, so every requested output is assigned and the cleanup
        // below never frees a caller's uninitialized value.
        complete = complete && *outputs[i] != nullptr;
    }
    // The help context is 0 for every item.
    if (pdwHelpContext != nullptr)
        *pdwHelpContext = 0;
    if (complete)
        return S_OK;
    // All or nothing: copies that did succeed are freed too.
    for (BSTR* output : outputs) {
        if (output != nullptr) {
            SysFreeString(*output);
            *output = nullptr;
        }
    }
    return E_OUTOFMEMORY;
}
