/*
 * Tests the viewer module from the outside: what its registration writes and removes, which
 * symbols it exports, how an object is created and activated in place, and which dispatch ids its
 * members have. The fixture has already registered the module, so each test starts with a class
 * that can be created. The activation test works on the raw OLE interfaces and has to balance its
 * own references, while the dispatch test lets host_viewer do the hosting.
 */
#include "tests/viewer/viewer_fixture.h"

#include "platform/com/class_object.h"
#include "platform/com/dispatch_call.h"
#include "platform/com/ole_in_place_object.h"
#include "platform/com/ole_object.h"
#include "platform/com/server_module.h"
#include "platform/com/type_info.h"

#include <cstdio>
#include <set>
#include <sstream>

namespace {

// A free function outside the fixture, so it can use guid_text only because that is public and
// static there.
std::string class_key() {
    return "CLSID\\" + ViewerTest::guid_text(CLSID_K7tzViewer);
}

using ViewerModuleTest = ViewerTest;

TEST_F(ViewerModuleTest, RegistersItsClassAndTypeLibraryAndRemovesThemAgain) {
    const std::string library_key = "TypeLib\\" + guid_text(LIBID_K7tzViewerLib);
    // This is the path COM loads when the class is asked for in process.
    EXPECT_EQ(registry_text(class_key() + "\\InprocServer32"), ViewerModulePath());
    EXPECT_EQ(registry_text(class_key()), "K7tz Video Viewer");
    EXPECT_EQ(registry_text(class_key() + "\\ProgID"), K7TZ_VIEWER_PROGID);
    EXPECT_EQ(registry_text(class_key() + "\\TypeLib"), guid_text(LIBID_K7tzViewerLib));
    // The value is the module's path followed by a comma and the number of the bitmap resource.
    EXPECT_EQ(registry_text(class_key() + "\\ToolboxBitmap32"), ViewerModulePath() + ", 1");
    EXPECT_EQ(registry_text(std::string(K7TZ_VIEWER_PROGID) + "\\CLSID"),
              guid_text(CLSID_K7tzViewer));
    EXPECT_TRUE(registry_has(library_key + "\\1.0"));

    ASSERT_EQ(ServerModuleUnregister(ViewerModulePath().c_str()), S_OK);
    EXPECT_FALSE(registry_has(class_key()));
    EXPECT_FALSE(registry_has(K7TZ_VIEWER_PROGID));
    EXPECT_FALSE(registry_has(library_key + "\\1.0"));
    IUnknown* object = nullptr;
    // With the class key gone COM cannot find the server, so object stays null and there is
    // nothing to release.
    EXPECT_EQ(CoCreateInstance(CLSID_K7tzViewer, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
    // Unregistering what is gone already still succeeds.
    EXPECT_EQ(ServerModuleUnregister(ViewerModulePath().c_str()), S_OK);
}

TEST_F(ViewerModuleTest, ShowsTheLoaderOnlyItsFourEntryPoints) {
    // The binutils that built the module list what its dynamic symbol table defines.
    FILE* listing =
        popen(("nm -D --defined-only '" + ViewerModulePath() + "' 2>/dev/null").c_str(), "r");
    ASSERT_NE(listing, nullptr);
    std::set<std::string> defined;
    char line[1024];
    while (std::fgets(line, sizeof line, listing) != nullptr) {
        std::istringstream fields(line);
        std::string address, kind, name;
        // A defined symbol has three fields: address, kind and name. Lines with fewer, such as
        // blank ones, are passed over.
        if (fields >> address >> kind >> name)
            defined.insert(name);
    }
    // Checked before the names, so that a failed nm is not mistaken for a module without entry
    // points.
    ASSERT_EQ(pclose(listing), 0) << "nm could not read the module";
    // Sets are compared whole, so an extra export fails the test just as a missing one does.
    EXPECT_EQ(defined, (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject",
                                              "DllRegisterServer", "DllUnregisterServer"}));
}

TEST_F(ViewerModuleTest, IsMadeByClassIdAndActivatedInPlace) {
    IOleObject* object = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_K7tzViewer, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    // No client site is passed; the parent window and the rectangle are all the object gets to
    // place itself.
    ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, frame.GetSafeHwnd(),
                             &kViewerRect),
              S_OK);
    IOleInPlaceObject* in_place = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&in_place)),
              S_OK);
    HWND hwnd = nullptr;
    EXPECT_EQ(in_place->GetWindow(&hwnd), S_OK);
    // QueryInterface added a reference, which is given back as soon as the window is known, so
    // that the count at the end can come out right.
    in_place->Release();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetParent(hwnd), frame.GetSafeHwnd());
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 706);
    EXPECT_EQ(client.bottom, 482);

    Pump();
    const PngImage card = screenshot(hwnd);
    ASSERT_EQ(card.width, 706);
    ASSERT_EQ(card.height, 482);
    const uint32_t corner = card.pixels[size_t(5) * 706 + 5];
    // The three channels together must stay below 192, an average of 64 each.
    EXPECT_LT((corner >> 16 & 0xFF) + (corner >> 8 & 0xFF) + (corner & 0xFF), 3u * 64)
        << "the card is dark";

    // Close destroys the window while the test still holds its reference; the object itself goes
    // only with the Release below.
    EXPECT_EQ(object->Close(0), S_OK);
    EXPECT_FALSE(IsWindow(hwnd));
    object->Release();
    Pump();
    // A module can be unloaded only when none of its objects is alive, so the count of 1 depends
    // on the releases above.
    EXPECT_EQ(ServerModuleFreeUnused(), 1u) << "no object of the module may be left alive";
}

TEST_F(ViewerModuleTest, DispatchIdsMatchTheNamesOfItsMembers) {
    CWnd viewer;
    ASSERT_TRUE(host_viewer(viewer));
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(viewer.GetControlUnknown()->QueryInterface(IID_IDispatch,
                                                         reinterpret_cast<void**>(&dispatch)),
              S_OK);
    // The ids are part of the interface, since callers may bind to the numbers and not the names.
    // They are not consecutive: 8, 9 and 11 are unused.
    const struct {
        const char* name;
        DISPID id;
    } members[] = {
        {"ServerID", 1},  {"HostName", 2},     {"HttpPort", 3},  {"UserID", 4},
        {"Password", 5},  {"ProxyAddress", 6}, {"ProxyPort", 7}, {"PCPlay", 10},
        {"Capture", 12},  {"Save", 13},        {"PCRecord", 14}, {"PCStop", 15},
        {"Original", 16}, {"SplitSelect", 17},
    };
    for (const auto& member : members) {
        // Reset for each member, so a failed lookup cannot pass with the id of the one before.
        DISPID id = DISPID_UNKNOWN;
        EXPECT_EQ(DispatchGetID(dispatch, member.name, &id), S_OK) << member.name;
        EXPECT_EQ(id, member.id) << member.name;
    }
    UINT count = 0;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ITypeInfo* info = nullptr;
    // 0x0409 is the locale id of US English. The type information comes from the type library that
    // the fixture's registration entered.
    EXPECT_EQ(dispatch->GetTypeInfo(0, 0x0409, &info), S_OK)
        << "the registered library describes it";
    // The check above does not stop the test, so info may still be null here.
    if (info != nullptr)
        info->Release();
    dispatch->Release();
}

} // namespace
