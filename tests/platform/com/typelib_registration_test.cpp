/*
 * Checks how type libraries are written to, looked up in and removed from the registry, using the
 * sample library saved as a file in the fixture's temporary folder. Entries are keyed by library
 * id, then version, then locale, then platform, and the tests read these keys directly as well as
 * through the load calls. Extra versions and locales are added by writing keys by hand, and the
 * name of the library that comes back tells which entry was chosen.
 */
#include "tests/platform/com/com_fixture.h"

#include "platform/com/class_object.h"
#include "platform/com/server_module.h"
#include "platform/com/typelib_load.h"
#include "platform/com/typelib_registration.h"
#include "tools/typelib/typelib_compiler.h"

#include <fstream>

namespace {

const char kLibKey[] = "TypeLib\\{6B29FC40-CA47-1067-B31D-00DD010662DA}";
// Must be the same id as in kLibKey: the API calls use this one, and the direct registry checks
// use the text.
constexpr GUID kLibid = MakeGuid("{6B29FC40-CA47-1067-B31D-00DD010662DA}");

std::string LibraryName(ITypeLib* lib) {
    BSTR name = nullptr;
    EXPECT_EQ(lib->GetDocumentation(-1, &name, nullptr, nullptr, nullptr), S_OK);
    std::string text = BstrToUtf8(name);
    SysFreeString(name);
    return text;
}

class TypeLibRegistrationTest : public TempRegistryTest {
protected:
    void SetUp() override {
        // The base fixture goes first because the file below is created in its temporary folder.
        TempRegistryTest::SetUp();
        const tlb::CompiledTypeLib compiled =
            tlb::compile_typelib(std::filesystem::path(COM_TEST_DATA) / "control_shape.odl", {});
        file = m_folder.File("sample.tlb");
        // The unnamed stream is flushed and closed at the end of this statement, so LoadTypeLib
        // reads the complete file. Binary mode keeps the bytes exactly as compiled.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(compiled.bytes.data()),
                   static_cast<std::streamsize>(compiled.bytes.size()));
        ASSERT_EQ(LoadTypeLib(file.c_str(), &lib), S_OK);
    }
    void TearDown() override {
        // The library is released before unused modules are freed, and the base fixture is taken
        // down last.
        lib->Release();
        CoFreeUnusedLibraries();
        TempRegistryTest::TearDown();
    }

    // The library found for that version and locale, by name; "<error>" when none is.
    static std::string Found(WORD major, WORD minor, LCID lcid) {
        ITypeLib* found = nullptr;
        const HRESULT hr = LoadRegTypeLib(kLibid, major, minor, lcid, &found);
        // Keeps a missing registration apart from an entry that was found but could not be loaded,
        // which comes back as "<error>".
        if (FAILED(hr))
            return hr == TYPE_E_LIBNOTREGISTERED ? "<not registered>" : "<error>";
        const std::string name = LibraryName(found);
        found->Release();
        return name;
    }

    ITypeLib* lib = nullptr;
    std::string file;
};

TEST_F(TypeLibRegistrationTest, RegisteringWritesTheLibrarysKeys) {
    ASSERT_EQ(RegisterTypeLib(lib, "/opt/dvr/NALVWEB.OCX", nullptr), S_OK);
    const std::string version = std::string(kLibKey) + "\\1.0";
    EXPECT_EQ(DefaultText(version), "NALVWEB ActiveX Control module");
    // The flags are stored as decimal text; 2 is LIBFLAG_FCONTROL.
    EXPECT_EQ(DefaultText(version + "\\FLAGS"), "2");
    // With no help folder given, the folder part of the library's path is used.
    EXPECT_EQ(DefaultText(version + "\\HELPDIR"), "/opt/dvr");
    // The locale key is the id in hexadecimal without prefix or leading zeros, so 0x0409 becomes
    // 409.
    EXPECT_EQ(DefaultText(version + "\\409\\linux"), "/opt/dvr/NALVWEB.OCX");

    ASSERT_EQ(RegisterTypeLib(lib, "/opt/dvr/NALVWEB.OCX", "/usr/share/help"), S_OK);
    EXPECT_EQ(DefaultText(version + "\\HELPDIR"), "/usr/share/help");
    EXPECT_EQ(RegisterTypeLib(lib, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(RegisterTypeLib(nullptr, "/x", nullptr), E_INVALIDARG);
}

TEST_F(TypeLibRegistrationTest, UnregisteringLeavesOtherLocalesAndVersions) {
    ASSERT_EQ(RegisterTypeLib(lib, file.c_str(), nullptr), S_OK);
    // Adds a second locale under 1.0 and a second version by hand, so that each removal below has
    // a neighbour that must survive.
    SetDefaultText(std::string(kLibKey) + "\\1.0\\0\\linux", file);
    SetDefaultText(std::string(kLibKey) + "\\2.0\\409\\linux", file);

    ASSERT_EQ(UnRegisterTypeLib(kLibid, 1, 0, 0x409), S_OK);
    EXPECT_FALSE(KeyExists(std::string(kLibKey) + "\\1.0\\409"));
    EXPECT_TRUE(KeyExists(std::string(kLibKey) + "\\1.0\\0\\linux"));
    EXPECT_EQ(UnRegisterTypeLib(kLibid, 1, 0, 0x409), TYPE_E_LIBNOTREGISTERED);

    // This was the last locale of 1.0, so the version key goes with it, including its flags and
    // help folder. Removing the last version below likewise takes the library's own key.
    ASSERT_EQ(UnRegisterTypeLib(kLibid, 1, 0, 0), S_OK);
    EXPECT_FALSE(KeyExists(std::string(kLibKey) + "\\1.0"));
    EXPECT_TRUE(KeyExists(std::string(kLibKey) + "\\2.0"));
    ASSERT_EQ(UnRegisterTypeLib(kLibid, 2, 0, 0x409), S_OK);
    EXPECT_FALSE(KeyExists(kLibKey));
    EXPECT_EQ(UnRegisterTypeLib(kLibid, 2, 0, 0x409), TYPE_E_LIBNOTREGISTERED);
}

TEST_F(TypeLibRegistrationTest, ARegisteredLibraryIsFoundByVersionAndLocale) {
    EXPECT_EQ(Found(1, 0, 0x409), "<not registered>");
    ASSERT_EQ(RegisterTypeLib(lib, file.c_str(), nullptr), S_OK);
    EXPECT_EQ(Found(1, 0, 0x409), "NALVWEBLib");
    // Another locale, the neutral one and the user's default all fall back to the one there is.
    EXPECT_EQ(Found(1, 0, 0x809), "NALVWEBLib");
    EXPECT_EQ(Found(1, 0, LOCALE_NEUTRAL), "NALVWEBLib");
    EXPECT_EQ(Found(1, 0, LOCALE_USER_DEFAULT), "NALVWEBLib");
    // Only 1.0 is registered. A higher minor version than that cannot be met by it, and neither
    // can another major one.
    EXPECT_EQ(Found(1, 1, 0x409), "<not registered>");
    EXPECT_EQ(Found(2, 0, 0x409), "<not registered>");

    // The highest minor version of the major one asked for wins, and an exact locale beats
    // the fallbacks.
    SetDefaultText(std::string(kLibKey) + "\\1.a\\0\\linux", COMTEST_TYPELIB_PATH);
    EXPECT_EQ(Found(1, 0, 0x409), "ComTestLib");
    SetDefaultText(std::string(kLibKey) + "\\1.a\\409\\linux", file);
    EXPECT_EQ(Found(1, 0, 0x409), "NALVWEBLib");
    EXPECT_EQ(Found(1, 0, 0), "ComTestLib");

    SetDefaultText(std::string(kLibKey) + "\\1.a\\409\\linux", m_folder.File("gone.tlb"));
    // The exact entry is chosen before its file is opened. When that file is missing the call
    // fails, without trying the neutral entry or version 1.0.
    EXPECT_EQ(Found(1, 0, 0x409), "<error>");
}

TEST_F(TypeLibRegistrationTest, AModuleRegistersAndRemovesItsOwnLibrary) {
    ASSERT_EQ(ServerModuleRegister(COMTEST_SERVER_PATH), S_OK);
    // A GUID in braces takes 38 characters, plus one for the terminating zero.
    char libid[39];
    GuidToString(kAdderLibid, libid);
    const std::string key = std::string("TypeLib\\") + libid;
    // The registered path is the canonical one, so the expected text has to be resolved the same
    // way.
    const std::string modulePath = std::filesystem::canonical(COMTEST_SERVER_PATH).string();
    EXPECT_EQ(DefaultText(key + "\\1.0\\409\\linux"), modulePath);
    EXPECT_EQ(DefaultText(key + "\\1.0"), "Test server module");

    ITypeLib* found = nullptr;
    // The registered path is the module itself, so this load takes the library out of the module's
    // resources.
    ASSERT_EQ(LoadRegTypeLib(kAdderLibid, 1, 0, 0x409, &found), S_OK);
    EXPECT_EQ(LibraryName(found), "ComTestLib");
    ITypeInfo* adder = nullptr;
    EXPECT_EQ(found->GetTypeInfoOfGuid(kAdderClsid, &adder), S_OK);
    // Both references are given back before the module is unregistered.
    adder->Release();
    found->Release();

    ASSERT_EQ(ServerModuleUnregister(COMTEST_SERVER_PATH), S_OK);
    EXPECT_FALSE(KeyExists(key));
    EXPECT_FALSE(KeyExists(ClassKey(kAdderClsid)));
    EXPECT_EQ(LoadRegTypeLib(kAdderLibid, 1, 0, 0x409, &found), TYPE_E_LIBNOTREGISTERED);
}

} // namespace
