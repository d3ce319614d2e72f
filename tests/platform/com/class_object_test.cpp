/*
 * Exercises class creation through real module loading, with the test server registered in a
 * registry that belongs to each test. Tests create objects by class identifier, drop or keep
 * references and locks, and then look at whether the server's file is still mapped. ServerLoaded
 * and ClassObjectCalls ask the dynamic loader directly, so they show the state of the process
 * rather than what the class-object code reports about itself. Registration loads the module and
 * leaves it loaded, so a test that needs a first load frees it beforehand.
 */
#include "tests/platform/com/com_fixture.h"

#include "platform/com/class_object.h"
#include "platform/com/dispatch_call.h"
#include "platform/com/module_file.h"
#include "platform/com/server_module.h"
#include "platform/gdi/resource.h"

#include <dlfcn.h>

#include <filesystem>
#include <fstream>

namespace {

// Reads the counter of the copy already mapped; RTLD_NOLOAD keeps the question from loading the
// file and starting a new count. The result is -1 when the module is not loaded or lacks the
// export.
int ClassObjectCalls() {
    void* handle = dlopen(kServerPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return -1;
    auto calls = reinterpret_cast<int (*)()>(dlsym(handle, "ComTestClassObjectCalls"));
    const int n = calls != nullptr ? calls() : -1;
    // Even with RTLD_NOLOAD a successful dlopen adds a reference, which would keep the file mapped
    // and upset later unload checks.
    dlclose(handle);
    return n;
}

IDispatch* CreateAdder() {
    IDispatch* adder = nullptr;
    EXPECT_EQ(CoCreateInstance(kAdderClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&adder)),
              S_OK);
    return adder;
}

class ClassObjectTest : public TempRegistryTest {
protected:
    void SetUp() override {
        TempRegistryTest::SetUp();
        // Modules belong to the process and not to a test, so one left by an earlier test is
        // dropped before registration.
        CoFreeUnusedLibraries();
        ASSERT_FALSE(ServerLoaded());
        ASSERT_EQ(ServerModuleRegister(kServerPath.c_str()), S_OK);
    }
    void TearDown() override {
        // Unload first, because the base TearDown removes the scratch folder.
        CoFreeUnusedLibraries();
        TempRegistryTest::TearDown();
    }
};

TEST_F(ClassObjectTest, RegistrationNamesTheModuleFile) {
    EXPECT_EQ(DefaultText(ClassKey(kAdderClsid) + "\\InprocServer32"), kServerPath);
    EXPECT_EQ(ServerModuleUnregister(kServerPath.c_str()), S_OK);
    EXPECT_FALSE(KeyExists(ClassKey(kAdderClsid)));
    // The non-null start value shows that the failing call clears the pointer itself.
    IDispatch* adder = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(CoCreateInstance(kAdderClsid, nullptr, CLSCTX_ALL, IID_IDispatch,
                               reinterpret_cast<void**>(&adder)),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(adder, nullptr);
}

TEST_F(ClassObjectTest, TheModuleIsLoadedOnceForTwoCreations) {
    // Exactly the module that registration loaded is given back here, so the server's counter
    // starts from 0 at the next load.
    ASSERT_EQ(ServerModuleFreeUnused(), 1u);
    ASSERT_FALSE(ServerLoaded());

    IDispatch* first = CreateAdder();
    IDispatch* second = CreateAdder();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ClassObjectCalls(), 2) << "both creations must reach one copy of the module";
    const Variant args[] = {Variant(2), Variant(3)};
    Variant sum;
    // The second object must work as well as the first: 2 + 3 gives 5.
    EXPECT_EQ(DispatchMethod(second, DISPID_ADDER_ADD, args, 2, &sum), S_OK);
    EXPECT_EQ(sum.lVal, 5);
    first->Release();
    second->Release();

    // One reference taken per module: giving it back unloads the file.
    EXPECT_EQ(ServerModuleFreeUnused(), 1u);
    EXPECT_FALSE(ServerLoaded());
}

// Two things hold the module in turn, first a live object and then a server lock, and each must be
// gone before it unloads.
TEST_F(ClassObjectTest, UnloadingFollowsDllCanUnloadNow) {
    IDispatch* adder = CreateAdder();
    ASSERT_NE(adder, nullptr);
    CoFreeUnusedLibraries();
    EXPECT_TRUE(ServerLoaded()) << "an object of the module is alive";
    adder->Release();

    IClassFactory* factory = nullptr;
    ASSERT_EQ(CoGetClassObject(kAdderClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    factory->LockServer(TRUE);
    // The server counts factory references and locks together: the reference makes 1, the lock 2,
    // and this release leaves 1.
    factory->Release();
    CoFreeUnusedLibraries();
    EXPECT_TRUE(ServerLoaded()) << "the module is locked";

    ASSERT_EQ(CoGetClassObject(kAdderClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    // This factory is the same static object, so the new reference makes 2, the unlock 1 and the
    // release 0.
    factory->LockServer(FALSE);
    factory->Release();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(ServerLoaded());

    // A later creation loads the module again.
    adder = CreateAdder();
    ASSERT_NE(adder, nullptr);
    // The counter lives in the module's data, so the reload started it again from 0.
    EXPECT_EQ(ClassObjectCalls(), 1);
    adder->Release();
}

TEST_F(ClassObjectTest, FailuresNameTheirCause) {
    const std::string textFile = m_folder.File("notes.txt");
    std::ofstream(textFile) << "not a module";
    const CLSID probe = MakeGuid("{0F3A9E51-77C2-4D08-9B1E-6A2C4D8E0F01}");
    struct Case {
        const char* label;
        const char* server; // null: no entry for the class
        CLSID clsid;
        DWORD context;
        HRESULT hr;
    };
    // The first row has to stay ahead of the others that use probe, because they write a server
    // entry that remains for the rest of the loop; each of them replaces the path of the row
    // before. The last row uses the class registered in SetUp, so only its context can make it
    // fail.
    const Case cases[] = {
        {"unknown class", nullptr, probe, CLSCTX_INPROC_SERVER, REGDB_E_CLASSNOTREG},
        {"empty module path", "", probe, CLSCTX_INPROC_SERVER, REGDB_E_CLASSNOTREG},
        {"missing file", "/nonexistent/folder/MISSING.OCX", probe, CLSCTX_INPROC_SERVER,
         CO_E_DLLNOTFOUND},
        {"not a module", textFile.c_str(), probe, CLSCTX_INPROC_SERVER, CO_E_DLLNOTFOUND},
        {"module without class objects", PLATFORM_LIBRARY_PATH, probe, CLSCTX_INPROC_SERVER,
         CO_E_ERRORINDLL},
        {"class the module does not serve", kServerPath.c_str(),
         MakeGuid(COMTEST_UNSERVED_CLSID_TEXT), CLSCTX_INPROC_SERVER, CLASS_E_CLASSNOTAVAILABLE},
        {"no in-process server asked for", nullptr, kAdderClsid, CLSCTX_LOCAL_SERVER,
         REGDB_E_CLASSNOTREG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.server != nullptr)
            SetDefaultText(ClassKey(c.clsid) + "\\InprocServer32", c.server);
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(CoCreateInstance(c.clsid, nullptr, c.context, IID_IUnknown, &object), c.hr);
        EXPECT_EQ(object, nullptr);
    }
    EXPECT_NE(std::string(ServerModuleLoadError()), "") << "the loader's reason is kept";
}

TEST_F(ClassObjectTest, TheClassObjectAnswersAggregationItself) {
    IUnknown* outer = reinterpret_cast<IUnknown*>(CreateAdder());
    void* inner = nullptr;
    // The server's factory refuses an outer object before creating anything, and its own code must
    // come back unchanged.
    EXPECT_EQ(CoCreateInstance(kAdderClsid, outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &inner),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(inner, nullptr);
    outer->Release();
}

TEST_F(ClassObjectTest, RegistrationCallsNeedALoadableModuleWithTheExports) {
    EXPECT_EQ(ServerModuleRegister("/nonexistent/MISSING.OCX"), CO_E_DLLNOTFOUND);
    EXPECT_EQ(ServerModuleRegister(PLATFORM_LIBRARY_PATH), HRESULT_FROM_WIN32(127));
    EXPECT_EQ(ServerModuleUnregister(PLATFORM_LIBRARY_PATH), HRESULT_FROM_WIN32(127));
}

TEST_F(ClassObjectTest, AModuleInstanceNamesItsFile) {
    // Registration in SetUp loaded the module, so its instance can already be found by name.
    const HINSTANCE instance = FindModuleInstance("COMTEST.OCX");
    ASSERT_NE(instance, nullptr) << "the server registered its resources when it was loaded";
    char path[4096];
    EXPECT_EQ(GetModuleFileNameA(instance, path, sizeof path), kServerPath.size());
    EXPECT_EQ(path, kServerPath);
    char small[8];
    // Eight bytes hold seven characters and the null. A cut-off path returns the buffer size,
    // while a path that fits returns its length without the null.
    EXPECT_EQ(GetModuleFileNameA(instance, small, sizeof small), sizeof small);
    EXPECT_EQ(std::string(small), kServerPath.substr(0, 7));
    // A null instance stands for the running program.
    ASSERT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
    EXPECT_EQ(path, std::filesystem::canonical("/proc/self/exe").string());
}

} // namespace
