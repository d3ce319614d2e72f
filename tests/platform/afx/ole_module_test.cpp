/*
 * Checks the module's lifetime as a container sees it: one load shared by several objects, the
 * answer to DllCanUnloadNow, the class objects, and a real unload followed by a reload. CanUnload
 * gives the module's own opinion, while ModuleMapped asks the loader what is in memory. Each test
 * has to give back the references it takes, since a live object keeps the module loaded into the
 * next test.
 */
#include "tests/platform/afx/ole_fixture.h"

#include "platform/com/server_module.h"

#include <dlfcn.h>

#include <fstream>
#include <sstream>

namespace {

bool ModuleMapped() {
    // RTLD_NOLOAD yields a handle only if the module is already loaded, so asking does not load
    // it. Such a handle still adds a reference, hence the dlclose.
    void* handle = dlopen(OleTestModulePath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);
    return handle != nullptr;
}

class OleModuleTest : public OleTest {};

TEST_F(OleModuleTest, TwoCreationsShareOneLoadAndOneInitInstanceInTheModulesState) {
    IUnknown* first = NewControl<IUnknown>(IID_IUnknown);
    IUnknown* second = NewControl<IUnknown>(IID_IUnknown);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // SetUp carries this count over from the load, so 1 means that neither creation ran
    // InitInstance again.
    EXPECT_EQ(m_probe->initInstanceCalls, 1);
    EXPECT_STREQ(m_probe->initModuleName, "OLETEST.OCX");
    first->Release();
    second->Release();
}

TEST_F(OleModuleTest, CanUnloadNowFollowsLiveObjectsAndLocks) {
    EXPECT_EQ(CanUnload(), S_OK);
    IUnknown* control = NewControl<IUnknown>(IID_IUnknown);
    ASSERT_NE(control, nullptr);
    // A second interface of the same control adds a reference, not another object.
    IUnknown* extra = As<IUnknown>(control, IID_IDispatch);
    EXPECT_EQ(CanUnload(), S_FALSE);
    control->Release();
    EXPECT_EQ(CanUnload(), S_FALSE) << "one reference is still held";
    extra->Release();
    EXPECT_EQ(CanUnload(), S_OK);

    IClassFactory* factory = nullptr;
    ASSERT_EQ(CoGetClassObject(kTestCtrlClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    EXPECT_EQ(CanUnload(), S_OK) << "holding the class object alone does not lock the module";
    // A lock holds the module as a live object does, and TRUE has to be matched by FALSE.
    factory->LockServer(TRUE);
    EXPECT_EQ(CanUnload(), S_FALSE);
    factory->LockServer(FALSE);
    EXPECT_EQ(CanUnload(), S_OK);

    // A page is a live object of the module as well.
    IUnknown* page = nullptr;
    ASSERT_EQ(CoCreateInstance(kTestPageClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                               reinterpret_cast<void**>(&page)),
              S_OK);
    EXPECT_EQ(CanUnload(), S_FALSE);
    page->Release();
    EXPECT_EQ(CanUnload(), S_OK);
    factory->Release();
}

TEST_F(OleModuleTest, ClassObjectsAreFoundByClassIdOnly) {
    ServerModule* module = nullptr;
    ASSERT_EQ(ServerModuleAcquire(OleTestModulePath().c_str(), &module), S_OK);
    auto getClassObject =
        reinterpret_cast<LPFNGETCLASSOBJECT>(ServerModuleSymbol(module, "DllGetClassObject"));
    ASSERT_NE(getClassObject, nullptr);
    // Non-null at the start, so the null check below shows that the failure cleared it.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject(kUnknownClsid, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    IUnknown* factory = nullptr;
    EXPECT_EQ(getClassObject(kTestPageClsid, IID_IUnknown, reinterpret_cast<void**>(&factory)),
              S_OK);
    ASSERT_NE(factory, nullptr);
    IClassFactory* same = As<IClassFactory>(factory, IID_IClassFactory);
    // A non-null outer object asks for aggregation, which this factory refuses.
    EXPECT_EQ(same->CreateInstance(factory, IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(same->CreateInstance(nullptr, IID_IObjectSafety, &object), E_NOINTERFACE)
        << "a page has no safety interface, and the failed query deletes it again";
    same->Release();
    factory->Release();
    ServerModuleRelease(module);
    // A page left over from the failed query would make this S_FALSE.
    EXPECT_EQ(CanUnload(), S_OK);
}

TEST_F(OleModuleTest, UnloadingRunsExitInstanceAndAReloadStartsAgain) {
    IUnknown* control = NewControl<IUnknown>(IID_IUnknown);
    ASSERT_NE(control, nullptr);
    CoFreeUnusedLibraries();
    EXPECT_TRUE(ModuleMapped()) << "a live object keeps the module";
    control->Release();
    CoFreeUnusedLibraries();
    ASSERT_FALSE(ModuleMapped());
    // ExitInstance appends to this file during the unload, so it is read only once the module is
    // known to be gone.
    std::ifstream log(m_folder.File("exit.log"));
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str(), "exit OLETEST.OCX\n");

    // This creation has to load the module again. m_probe still points into the first load and
    // must not be read after the unload above.
    control = NewControl<IUnknown>(IID_IUnknown);
    ASSERT_NE(control, nullptr);
    control->Release();
}

} // namespace
