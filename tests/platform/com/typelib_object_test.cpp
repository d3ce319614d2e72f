/*
 * Checks the objects a loaded type library hands out, and the ways of loading one. The first
 * fixture compiles the sample .odl and loads it from memory; its tests then walk from the library
 * to its type descriptions, members and references, releasing each one they obtain. The fixture's
 * teardown expects the last release of the library to return zero, so a forgotten release in a
 * test shows up as a failure. The load tests instead read libraries from modules and files on
 * disk.
 */
#include "tests/platform/com/com_fixture.h"

#include "platform/com/server_module.h"
#include "platform/com/typelib_load.h"
#include "platform/gdi/resource.h"
#include "tools/typelib/typelib_compiler.h"

#include <fstream>

namespace {

// Takes over the string: it is freed here, so a caller must not use or free it afterwards.
std::string Text(BSTR s) {
    std::string text = BstrToUtf8(s);
    SysFreeString(s);
    return text;
}

class TypeLibObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        const tlb::CompiledTypeLib compiled =
            tlb::compile_typelib(std::filesystem::path(COM_TEST_DATA) / "control_shape.odl", {});
        // The compiled bytes are destroyed when SetUp returns while the tests go on using the
        // library, so loading must not leave it pointing into them.
        ASSERT_EQ(LoadTypeLibFromMemory(compiled.bytes.data(),
                                        static_cast<DWORD>(compiled.bytes.size()), &lib),
                  S_OK);
    }
    void TearDown() override {
        // The pointer is null when loading failed or when a test has already given up the library
        // itself.
        if (lib != nullptr) {
            EXPECT_EQ(lib->Release(), 0u) << "every description must give its library back";
        }
    }

    // The caller owns the returned reference and must release it, or the count checked in TearDown
    // will not reach zero.
    ITypeInfo* Type(UINT index) {
        ITypeInfo* info = nullptr;
        EXPECT_EQ(lib->GetTypeInfo(index, &info), S_OK);
        return info;
    }

    ITypeLib* lib = nullptr;
};

TEST_F(TypeLibObjectTest, TheLibraryDescribesItself) {
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->lcid, 0x0409u);
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 0);
    EXPECT_EQ(attr->wLibFlags, LIBFLAG_FCONTROL);
    lib->ReleaseTLibAttr(attr);

    BSTR name = nullptr, doc = nullptr, file = nullptr;
    // Starts at a nonzero value so that the 0 expected below proves the call wrote it.
    DWORD context = 9;
    // Index -1 asks about the library itself, while 0 and up pick one of its types.
    ASSERT_EQ(lib->GetDocumentation(-1, &name, &doc, &context, &file), S_OK);
    EXPECT_EQ(Text(name), "NALVWEBLib");
    EXPECT_EQ(Text(doc), "NALVWEB ActiveX Control module");
    EXPECT_EQ(Text(file), "NALVWEB.hlp");
    EXPECT_EQ(context, 0u);
    // Outputs that are not wanted may be passed as null.
    ASSERT_EQ(lib->GetDocumentation(1, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(Text(name), "_DNALVWEBEvents");
    // The library has three types, indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_EQ(lib->GetDocumentation(3, &name, nullptr, nullptr, nullptr), TYPE_E_ELEMENTNOTFOUND);

    EXPECT_EQ(lib->GetTypeInfoCount(), 3u);
    TYPEKIND kind{};
    EXPECT_EQ(lib->GetTypeInfoType(2, &kind), S_OK);
    EXPECT_EQ(kind, TKIND_COCLASS);
    EXPECT_EQ(lib->GetTypeInfoType(3, &kind), TYPE_E_ELEMENTNOTFOUND);
    // A non-null start value shows that a failed lookup resets the output to null.
    ITypeInfo* none = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(lib->GetTypeInfoOfGuid(GUID_NULL, &none), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(none, nullptr);
}

TEST_F(TypeLibObjectTest, TheDispatchInterfaceListsItsMembers) {
    ITypeInfo* info = nullptr;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(MakeGuid("{6B29FC40-CA47-1067-B31D-00DD010662DB}"), &info),
              S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
    EXPECT_EQ(attr->cVars, 7);
    EXPECT_EQ(attr->cFuncs, 1);
    EXPECT_EQ(attr->cImplTypes, 0);
    EXPECT_EQ(attr->wTypeFlags, TYPEFLAG_FDISPATCHABLE | TYPEFLAG_FHIDDEN);
    info->ReleaseTypeAttr(attr);

    VARDESC* var = nullptr;
    // The argument is a position, not a member id: position 1 holds the property whose id is 2.
    // With seven properties, position 7 is the first to be refused.
    ASSERT_EQ(info->GetVarDesc(1, &var), S_OK);
    EXPECT_EQ(var->memid, 2);
    EXPECT_EQ(var->elemdescVar.tdesc.vt, VT_I4);
    EXPECT_EQ(var->varkind, VAR_DISPATCH);
    info->ReleaseVarDesc(var);
    EXPECT_EQ(info->GetVarDesc(7, &var), TYPE_E_ELEMENTNOTFOUND);

    FUNCDESC* func = nullptr;
    ASSERT_EQ(info->GetFuncDesc(0, &func), S_OK);
    // The method is at position 0 among the functions but carries the predefined id
    // DISPID_ABOUTBOX; functions and variables are numbered separately.
    EXPECT_EQ(func->memid, DISPID_ABOUTBOX);
    EXPECT_EQ(func->cParams, 0);
    EXPECT_EQ(func->elemdescFunc.tdesc.vt, VT_VOID);
    EXPECT_EQ(func->funckind, FUNC_DISPATCH);
    EXPECT_EQ(func->invkind, INVOKE_FUNC);
    info->ReleaseFuncDesc(func);

    BSTR names[2] = {};
    UINT count = 0;
    // Unlike GetVarDesc, this takes a member id. A property has just its own name, so the count is
    // 1 although there is room for two.
    ASSERT_EQ(info->GetNames(4, names, 2, &count), S_OK);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(Text(names[0]), "strIpAddrProxy");
    EXPECT_EQ(info->GetNames(99, names, 2, &count), TYPE_E_ELEMENTNOTFOUND);

    // The query is in capitals to show that names are matched without regard to case.
    BSTR upper = BstrFromUtf8("STRUSERPWD");
    BSTR missing = BstrFromUtf8("strNothing");
    LPOLESTR query[] = {upper};
    MEMBERID id = 0;
    EXPECT_EQ(info->GetIDsOfNames(query, 1, &id), S_OK);
    EXPECT_EQ(id, 6);
    query[0] = missing;
    EXPECT_EQ(info->GetIDsOfNames(query, 1, &id), DISP_E_UNKNOWNNAME);
    // The id still held 6 from the successful lookup, so this shows that an unknown name
    // overwrites it with the nil id.
    EXPECT_EQ(id, MEMBERID_NIL);
    SysFreeString(upper);
    SysFreeString(missing);

    BSTR doc = nullptr;
    // MEMBERID_NIL asks about the type as a whole instead of one of its members.
    ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, nullptr, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(Text(doc), "Dispatch interface for NALVWEB Control");
    // Here doc is passed in the name position, so it receives the member's name and not its help
    // text.
    ASSERT_EQ(info->GetDocumentation(DISPID_ABOUTBOX, &doc, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(Text(doc), "AboutBox");
    info->Release();
}

TEST_F(TypeLibObjectTest, TheClassLeadsToItsInterfaces) {
    // Type 2 is the class; its implemented types 0 and 1 are the dispatch interface and the
    // default event source.
    ITypeInfo* control = Type(2);
    INT flags = 0;
    HREFTYPE ref = 0;
    ASSERT_EQ(control->GetImplTypeFlags(1, &flags), S_OK);
    EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
    ASSERT_EQ(control->GetRefTypeOfImplType(1, &ref), S_OK);
    EXPECT_EQ(control->GetRefTypeOfImplType(2, &ref), TYPE_E_ELEMENTNOTFOUND);
    ASSERT_EQ(control->GetRefTypeOfImplType(0, &ref), S_OK);
    ITypeInfo* dispatch = nullptr;
    // The reference value is a handle to be resolved by the description that issued it, not an
    // index to be used directly. An unknown one, such as 99, is refused.
    ASSERT_EQ(control->GetRefTypeInfo(ref, &dispatch), S_OK);
    BSTR name = nullptr;
    ASSERT_EQ(dispatch->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(Text(name), "_DNALVWEB");
    ITypeInfo* none = nullptr;
    EXPECT_EQ(control->GetRefTypeInfo(99, &none), TYPE_E_ELEMENTNOTFOUND);

    // The description keeps the library alive on its own.
    ITypeLib* owner = nullptr;
    UINT index = 0;
    ASSERT_EQ(dispatch->GetContainingTypeLib(&owner, &index), S_OK);
    EXPECT_EQ(owner, lib);
    EXPECT_EQ(index, 0u);
    // GetContainingTypeLib hands out a reference of its own, which has to be returned before the
    // final count can be zero.
    owner->Release();
    control->Release();
    lib->Release();
    // The test has given up the fixture's reference, so clearing the pointer keeps TearDown from
    // releasing it again.
    lib = nullptr;
    ASSERT_EQ(dispatch->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(Text(name), "_DNALVWEB");
    // With the library and the class already released, this is the last reference, so the count
    // must drop to zero.
    EXPECT_EQ(dispatch->Release(), 0u);
}

TEST_F(TypeLibObjectTest, MethodParametersAreDescribedAndNamed) {
    // The sample's only method takes no parameters, so a small library with a two-parameter method
    // is compiled from text.
    const std::string source = R"([uuid(0A1B2C3D-0000-0000-0000-000000000001)] library P {
        [uuid(0A1B2C3D-0000-0000-0000-000000000002)] dispinterface D {
        properties: methods: [id(5)] long Add([in] long first, BSTR second); }; };)";
    const auto compiled = tlb::compile_typelib_text(source, "p.odl", ".", {});
    ITypeLib* other = nullptr;
    ASSERT_EQ(LoadTypeLibFromMemory(compiled.bytes.data(),
                                    static_cast<DWORD>(compiled.bytes.size()), &other),
              S_OK);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(other->GetTypeInfo(0, &info), S_OK);
    FUNCDESC* func = nullptr;
    ASSERT_EQ(info->GetFuncDesc(0, &func), S_OK);
    ASSERT_EQ(func->cParams, 2);
    EXPECT_EQ(func->lprgelemdescParam[0].tdesc.vt, VT_I4);
    EXPECT_EQ(func->lprgelemdescParam[0].paramdesc.wParamFlags, PARAMFLAG_FIN);
    EXPECT_EQ(func->lprgelemdescParam[1].tdesc.vt, VT_BSTR);
    EXPECT_EQ(func->elemdescFunc.tdesc.vt, VT_I4);
    info->ReleaseFuncDesc(func);

    BSTR names[3] = {};
    UINT count = 0;
    // The method's name comes first and its parameters follow in order, so two parameters give
    // three names.
    ASSERT_EQ(info->GetNames(5, names, 3, &count), S_OK);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(Text(names[0]), "Add");
    EXPECT_EQ(Text(names[1]), "first");
    EXPECT_EQ(Text(names[2]), "second");

    BSTR add = BstrFromUtf8("add");
    BSTR second = BstrFromUtf8("Second");
    BSTR third = BstrFromUtf8("third");
    LPOLESTR query[] = {add, second, third};
    MEMBERID ids[3] = {};
    // The first name is the method and gives its id, 5; the names after it are parameters and give
    // their zero-based positions, so "Second" gives 1. One unknown name fails the whole call, yet
    // the names that were found still get their ids.
    EXPECT_EQ(info->GetIDsOfNames(query, 3, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 5);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], MEMBERID_NIL);
    for (BSTR s : query)
        SysFreeString(s);
    info->Release();
    // Released by hand because the fixture's teardown watches only its own library. Zero here
    // shows that the type description, released just before, gave back its hold.
    EXPECT_EQ(other->Release(), 0u);
}

// Builds on the registry fixture, whose temporary folder holds the damaged file written below.
class TypeLibLoadTest : public TempRegistryTest {};

TEST_F(TypeLibLoadTest, LibrariesComeFromModulesAndFiles) {
    ITypeLib* lib = nullptr;
    // A module carries its library as resource TYPELIB 1.
    ServerModule* server = nullptr;
    // The server has to be loaded before its instance can be looked up by module name, and it
    // stays acquired while its library is in use.
    ASSERT_EQ(ServerModuleAcquire(COMTEST_SERVER_PATH, &server), S_OK);
    ASSERT_EQ(LoadTypeLibFromModule(FindModuleInstance("COMTEST.OCX"), &lib), S_OK);
    BSTR name = nullptr;
    ASSERT_EQ(lib->GetDocumentation(-1, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(Text(name), "ComTestLib");
    lib->Release();
    ServerModuleRelease(server);

    // A module without that resource, a module file, a library file, and files that are
    // neither.
    EXPECT_EQ(LoadTypeLibFromModule(nullptr, &lib), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(lib, nullptr);
    ASSERT_EQ(LoadTypeLib(COMTEST_SERVER_PATH, &lib), S_OK);
    lib->Release();
    ASSERT_EQ(LoadTypeLib(COMTEST_TYPELIB_PATH, &lib), S_OK);
    lib->Release();
    const std::string bad = m_folder.File("bad.tlb");
    // The explicit length 8 keeps the zero bytes, where a plain literal would end after the fifth
    // byte. The signature and format are therefore accepted, but the size field at offset 8 reads
    // "cut ", far more than the file holds, so the error is TYPE_E_INVDATAREAD. The temporary
    // stream closes at the end of the statement, before the file is loaded.
    std::ofstream(bad) << std::string("NTLB\x01\0\0\0", 8) << "cut short";
    EXPECT_EQ(LoadTypeLib(bad.c_str(), &lib), TYPE_E_INVDATAREAD);
    EXPECT_EQ(LoadTypeLib(m_folder.File("missing.tlb").c_str(), &lib), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(LoadTypeLib(PLATFORM_LIBRARY_PATH, &lib), TYPE_E_CANTLOADLIBRARY);
    // The pointer last held a library that has since been released, so null here shows that failed
    // loads clear it.
    EXPECT_EQ(lib, nullptr);
}

} // namespace
