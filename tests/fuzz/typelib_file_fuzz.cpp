// The type-library reader over untrusted bytes, then every description of what it accepted,
// read the way a type-library browser reads it. The input is tried as it is and once more with
// its header's length and checksum made to match, so that mutations reach the body's reader
// instead of stopping at the checksum.
#include "platform/com/type_lib.h"
#include "platform/com/typelib_file.h"
#include "platform/com/typelib_load.h"
#include "tests/fuzz/fuzz_require.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kLengthAt = 8;
constexpr size_t kChecksumAt = 12;
constexpr UINT kMostNames = TYPELIB_MAX_PARAMS + 1;

void Put32(std::vector<BYTE>& bytes, size_t at, DWORD value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}

// The member's names, its documentation, and its id found again by its name.
void ReadMember(ITypeInfo* info, MEMBERID memid) {
    BSTR names[kMostNames] = {};
    UINT count = 0;
    FUZZ_REQUIRE(info->GetNames(memid, names, kMostNames, &count) == S_OK);
    FUZZ_REQUIRE(count >= 1 && count <= kMostNames);
    MEMBERID found = MEMBERID_NIL;
    LPOLESTR name = names[0];
    // No member takes the nil id, which would read as not found.
    FUZZ_REQUIRE(info->GetIDsOfNames(&name, 1, &found) == S_OK && found != MEMBERID_NIL);
    for (UINT i = 0; i < count; ++i)
        SysFreeString(names[i]);

    BSTR title = nullptr;
    BSTR doc = nullptr;
    BSTR help = nullptr;
    DWORD context = 0;
    FUZZ_REQUIRE(info->GetDocumentation(memid, &title, &doc, &context, &help) == S_OK);
    SysFreeString(title);
    SysFreeString(doc);
    SysFreeString(help);
}

void ReadType(ITypeLib* lib, UINT index) {
    ITypeInfo* info = nullptr;
    FUZZ_REQUIRE(lib->GetTypeInfo(index, &info) == S_OK && info != nullptr);
    TYPEATTR* attr = nullptr;
    FUZZ_REQUIRE(info->GetTypeAttr(&attr) == S_OK && attr != nullptr);

    for (UINT i = 0; i < attr->cFuncs; ++i) {
        FUNCDESC* func = nullptr;
        FUZZ_REQUIRE(info->GetFuncDesc(i, &func) == S_OK && func != nullptr);
        FUZZ_REQUIRE(func->cParams >= 0 && func->cParams <= static_cast<SHORT>(TYPELIB_MAX_PARAMS));
        for (SHORT p = 0; p < func->cParams; ++p)
            FUZZ_REQUIRE(func->lprgelemdescParam[p].tdesc.vt == VT_I4 ||
                         func->lprgelemdescParam[p].tdesc.vt == VT_BSTR);
        ReadMember(info, func->memid);
        info->ReleaseFuncDesc(func);
    }
    FUNCDESC* func = nullptr;
    FUZZ_REQUIRE(info->GetFuncDesc(attr->cFuncs, &func) == TYPE_E_ELEMENTNOTFOUND);

    for (UINT i = 0; i < attr->cVars; ++i) {
        VARDESC* var = nullptr;
        FUZZ_REQUIRE(info->GetVarDesc(i, &var) == S_OK && var != nullptr);
        ReadMember(info, var->memid);
        info->ReleaseVarDesc(var);
    }
    VARDESC* var = nullptr;
    FUZZ_REQUIRE(info->GetVarDesc(attr->cVars, &var) == TYPE_E_ELEMENTNOTFOUND);

    // A class names only interfaces of its own library, so each reference leads somewhere.
    for (UINT i = 0; i < attr->cImplTypes; ++i) {
        HREFTYPE ref = 0;
        INT flags = 0;
        FUZZ_REQUIRE(info->GetRefTypeOfImplType(i, &ref) == S_OK);
        FUZZ_REQUIRE(info->GetImplTypeFlags(i, &flags) == S_OK);
        ITypeInfo* other = nullptr;
        FUZZ_REQUIRE(info->GetRefTypeInfo(ref, &other) == S_OK && other != nullptr);
        other->Release();
    }

    ITypeInfo* same = nullptr;
    FUZZ_REQUIRE(lib->GetTypeInfoOfGuid(attr->guid, &same) == S_OK && same != nullptr);
    same->Release();
    ITypeLib* container = nullptr;
    UINT at = 0;
    FUZZ_REQUIRE(info->GetContainingTypeLib(&container, &at) == S_OK && at == index);
    container->Release();
    info->ReleaseTypeAttr(attr);
    info->Release();
}

void ReadLibrary(const BYTE* data, size_t size) {
    TypeLibData decoded;
    const HRESULT hr = TypeLibFileDecode(data, size, &decoded);
    FUZZ_REQUIRE(hr == S_OK || hr == TYPE_E_UNSUPFORMAT || hr == TYPE_E_INVDATAREAD);
    if (hr != S_OK)
        return;
    // What the reader accepts keeps every rule the writer enforces, and writes back unchanged.
    std::vector<BYTE> again;
    FUZZ_REQUIRE(TypeLibFileEncode(decoded, &again) == S_OK);
    FUZZ_REQUIRE(again.size() == size && std::memcmp(again.data(), data, size) == 0);

    ITypeLib* lib = nullptr;
    FUZZ_REQUIRE(LoadTypeLibFromMemory(data, static_cast<DWORD>(size), &lib) == S_OK &&
                 lib != nullptr);
    TLIBATTR* attr = nullptr;
    FUZZ_REQUIRE(lib->GetLibAttr(&attr) == S_OK && attr != nullptr);
    lib->ReleaseTLibAttr(attr);
    const UINT count = lib->GetTypeInfoCount();
    for (INT i = -1; i < static_cast<INT>(count); ++i) {
        BSTR name = nullptr;
        FUZZ_REQUIRE(lib->GetDocumentation(i, &name, nullptr, nullptr, nullptr) == S_OK);
        SysFreeString(name);
    }
    for (UINT i = 0; i < count; ++i)
        ReadType(lib, i);
    ITypeInfo* none = nullptr;
    FUZZ_REQUIRE(lib->GetTypeInfo(count, &none) == TYPE_E_ELEMENTNOTFOUND && none == nullptr);
    lib->Release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadLibrary(data, size);
    if (size < TYPELIB_HEADER_SIZE || size - TYPELIB_HEADER_SIZE > UINT32_MAX)
        return 0;
    std::vector<BYTE> mended(data, data + size);
    const BYTE* body = mended.data() + TYPELIB_HEADER_SIZE;
    const size_t bodySize = size - TYPELIB_HEADER_SIZE;
    Put32(mended, kLengthAt, static_cast<DWORD>(bodySize));
    Put32(mended, kChecksumAt, TypeLibFileChecksum(body, bodySize));
    ReadLibrary(mended.data(), mended.size());
    return 0;
}
