/*
 * Answers questions about one type by reading the decoded data of the TypeLibrary that owns it.
 * Methods reach the type's record through Type(), and no copy of it is kept here; the library
 * reference held from constructor to destructor keeps that data, and pointers into it, alive.
 * Members are looked up by id through FindMember and by name in GetIDsOfNames. Links between types
 * are plain indexes into the library, which GetRefTypeInfo turns into further description objects.
 * Descriptors handed out are separate heap blocks, and each must come back through its matching
 * Release call.
 */
#include "platform/com/type_description.h"

#include <cctype>
#include <new>

// The index is not checked here, and Type() later uses it unchecked, so the caller must have
// compared it with the number of types, as TypeLibrary::GetTypeInfo does.
TypeDescription* TypeDescription::Create(TypeLibrary* library, UINT index) {
    return new (std::nothrow) TypeDescription(library, index);
}

// The reference taken here is the one the destructor gives back; library must not be null.
TypeDescription::TypeDescription(TypeLibrary* library, UINT index)
    : library_(library), index_(index) {
    library_->AddRef();
}

// This may drop the last reference to the library, so nothing obtained through Type() may be used
// afterwards.
TypeDescription::~TypeDescription() {
    library_->Release();
}

const TypeLibType& TypeDescription::Type() const {
    return library_->Data().types[index_];
}

// Properties are searched before methods, so an id that both lists contain yields the property.
// The result points into the library's data and must not be freed.
const TypeLibMember* TypeDescription::FindMember(MEMBERID memid) const {
    for (const TypeLibMember& property : Type().properties) {
        if (property.memid == memid)
            return &property;
    }
    for (const TypeLibMember& method : Type().methods) {
        if (method.memid == memid)
            return &method;
    }
    return nullptr;
}

HRESULT TypeDescription::GetTypeAttr(TYPEATTR** ppTypeAttr) {
    if (ppTypeAttr == nullptr)
        return E_INVALIDARG;
    // Locale and version belong to the library, while the GUID, kind and flags are the type's own.
    // The three counts are the exclusive upper bounds of the indexes that GetFuncDesc, GetVarDesc
    // and GetRefTypeOfImplType accept.
    const TypeLibData& lib = library_->Data();
    const TypeLibType& type = Type();
    // The file's limits keep every count within 16 bits.
    *ppTypeAttr = new (std::nothrow) TYPEATTR{type.guid,
                                              lib.lcid,
                                              type.kind,
                                              static_cast<WORD>(type.methods.size()),
                                              static_cast<WORD>(type.properties.size()),
                                              static_cast<WORD>(type.implTypes.size()),
                                              type.flags,
                                              lib.majorVersion,
                                              lib.minorVersion};
    return *ppTypeAttr != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT TypeDescription::GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) {
    if (ppFuncDesc == nullptr)
        return E_INVALIDARG;
    *ppFuncDesc = nullptr;
    if (index >= Type().methods.size())
        return TYPE_E_ELEMENTNOTFOUND;
    const TypeLibMember& method = Type().methods[index];
    auto* desc = new (std::nothrow) FUNCDESC{};
    // A method without parameters gets a null array, so a null here means failure only when there
    // are parameters to store.
    auto* params =
        method.params.empty() ? nullptr : new (std::nothrow) ELEMDESC[method.params.size()];
    // Either allocation may have failed alone; deleting a null pointer does nothing, so one path
    // frees whichever succeeded.
    if (desc == nullptr || (params == nullptr && !method.params.empty())) {
        delete desc;
        delete[] params;
        return E_OUTOFMEMORY;
    }
    for (size_t i = 0; i < method.params.size(); ++i)
        params[i] = ELEMDESC{{method.params[i].vt}, {method.params[i].flags}};
    desc->memid = method.memid;
    desc->lprgelemdescParam = params;
    // These values are the same for every method: properties are reported by GetVarDesc, so no
    // accessor kinds appear here.
    desc->funckind = FUNC_DISPATCH;
    desc->invkind = INVOKE_FUNC;
    desc->callconv = CC_STDCALL;
    desc->cParams = static_cast<SHORT>(method.params.size());
    desc->cParamsOpt = 0;
    // The element for the result carries only a type, since parameter flags have no meaning for
    // it.
    desc->elemdescFunc = ELEMDESC{{method.vt}, {PARAMFLAG_NONE}};
    desc->wFuncFlags = method.flags;
    *ppFuncDesc = desc;
    return S_OK;
}

HRESULT TypeDescription::GetVarDesc(UINT index, VARDESC** ppVarDesc) {
    if (ppVarDesc == nullptr)
        return E_INVALIDARG;
    *ppVarDesc = nullptr;
    if (index >= Type().properties.size())
        return TYPE_E_ELEMENTNOTFOUND;
    const TypeLibMember& property = Type().properties[index];
    *ppVarDesc = new (std::nothrow)
        VARDESC{property.memid, {{property.vt}, {PARAMFLAG_NONE}}, property.flags, VAR_DISPATCH};
    return *ppVarDesc != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT TypeDescription::GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames,
                                  UINT* pcNames) {
    if (pcNames == nullptr || (rgBstrNames == nullptr && cMaxNames > 0))
        return E_INVALIDARG;
    *pcNames = 0;
    const TypeLibMember* member = FindMember(memid);
    if (member == nullptr)
        return TYPE_E_ELEMENTNOTFOUND;
    // The member's own name comes first, so parameter k lands in slot k + 1. Pointers suffice
    // because the library's data outlives the call.
    std::vector<const std::string*> names{&member->name};
    for (const TypeLibParam& param : member->params)
        names.push_back(&param.name);
    UINT count = 0;
    // Stops at the shorter of the two lengths: a method with two parameters has three names, and
    // with cMaxNames 2 the caller receives the method's name and its first parameter's. With
    // cMaxNames 0 the call succeeds and reports 0.
    for (; count < cMaxNames && count < names.size(); ++count) {
        rgBstrNames[count] = BstrFromUtf8(*names[count]);
        if (rgBstrNames[count] == nullptr) {
            // Frees the strings already made, so that a failed call leaves the caller nothing to
            // free; *pcNames is still 0.
            for (UINT i = 0; i < count; ++i) {
                SysFreeString(rgBstrNames[i]);
                rgBstrNames[i] = nullptr;
            }
            return E_OUTOFMEMORY;
        }
    }
    *pcNames = count;
    return S_OK;
}

// The reference is the target's index in the same library, passed on unchecked; GetRefTypeInfo
// does the range check when it is resolved.
HRESULT TypeDescription::GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) {
    if (pRefType == nullptr)
        return E_INVALIDARG;
    if (index >= Type().implTypes.size())
        return TYPE_E_ELEMENTNOTFOUND;
    *pRefType = Type().implTypes[index].typeIndex;
    return S_OK;
}

HRESULT TypeDescription::GetImplTypeFlags(UINT index, INT* pImplTypeFlags) {
    if (pImplTypeFlags == nullptr)
        return E_INVALIDARG;
    if (index >= Type().implTypes.size())
        return TYPE_E_ELEMENTNOTFOUND;
    *pImplTypeFlags = Type().implTypes[index].flags;
    return S_OK;
}

HRESULT TypeDescription::GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) {
    if (rgszNames == nullptr || pMemId == nullptr || cNames == 0)
        return E_INVALIDARG;
    // Set before any lookup, so an early return reports every name as not found; the parameter
    // loop below also reads this value as "not matched yet".
    for (UINT i = 0; i < cNames; ++i)
        pMemId[i] = MEMBERID_NIL;
    const std::string wanted = OleStrToUtf8(rgszNames[0]);
    const TypeLibMember* member = nullptr;
    // The first match wins, properties before methods, because the test on member turns later
    // candidates away.
    for (const auto* list : {&Type().properties, &Type().methods}) {
        for (const TypeLibMember& candidate : *list) {
            if (member == nullptr && OleNamesEqual(candidate.name, wanted))
                member = &candidate;
        }
    }
    if (member == nullptr)
        return DISP_E_UNKNOWNNAME;
    pMemId[0] = member->memid;
    HRESULT hr = S_OK;
    // An unknown parameter name does not end the loop, so the others still get their ids. For a
    // method with parameters row and col, asking for its name, "COL" and "zip" gives the method's
    // id, 1 and MEMBERID_NIL, with DISP_E_UNKNOWNNAME.
    for (UINT i = 1; i < cNames; ++i) {
        const std::string param = OleStrToUtf8(rgszNames[i]);
        for (size_t k = 0; k < member->params.size(); ++k) {
            if (pMemId[i] == MEMBERID_NIL && OleNamesEqual(member->params[k].name, param))
                pMemId[i] = static_cast<MEMBERID>(k);
        }
        if (pMemId[i] == MEMBERID_NIL)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT TypeDescription::GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                                          DWORD* pdwHelpContext, BSTR* pBstrHelpFile) {
    const std::string& helpFile = library_->Data().helpFile;
    // MEMBERID_NIL stands for the type itself and must be handled before FindMember, which would
    // treat it as an ordinary id.
    if (memid == MEMBERID_NIL)
        return TypeLibrary::CopyDocumentation(Type().name, Type().helpString, helpFile, pBstrName,
                                              pBstrDocString, pdwHelpContext, pBstrHelpFile);
    const TypeLibMember* member = FindMember(memid);
    if (member == nullptr)
        return TYPE_E_ELEMENTNOTFOUND;
    return TypeLibrary::CopyDocumentation(member->name, member->helpString, helpFile, pBstrName,
                                          pBstrDocString, pdwHelpContext, pBstrHelpFile);
}

// Takes the index that GetRefTypeOfImplType hands out and creates a new description object for it.
HRESULT TypeDescription::GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) {
    if (ppTInfo == nullptr)
        return E_INVALIDARG;
    *ppTInfo = nullptr;
    if (hRefType >= library_->Data().types.size())
        return TYPE_E_ELEMENTNOTFOUND;
    return library_->GetTypeInfo(hRefType, ppTInfo);
}

HRESULT TypeDescription::GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) {
    if (ppTLib == nullptr)
        return E_INVALIDARG;
    // The caller owns this extra reference, which is separate from the one held by this object.
    library_->AddRef();
    *ppTLib = library_;
    if (pIndex != nullptr)
        *pIndex = index_;
    return S_OK;
}

void TypeDescription::ReleaseTypeAttr(TYPEATTR* pTypeAttr) {
    delete pTypeAttr;
}

void TypeDescription::ReleaseFuncDesc(FUNCDESC* pFuncDesc) {
    if (pFuncDesc == nullptr)
        return;
    // The parameter array goes first, because its address is stored in the descriptor.
    delete[] pFuncDesc->lprgelemdescParam;
    delete pFuncDesc;
}

void TypeDescription::ReleaseVarDesc(VARDESC* pVarDesc) {
    delete pVarDesc;
}
