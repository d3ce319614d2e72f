/*
 * Builds and takes down the surroundings of each viewer test, and holds the helpers that look at
 * the registry, the log and the window. SetUp exports scratch paths, opens a headless display,
 * makes the frame that hosts controls and registers the module last. Fixtures built on this one do
 * their own setup after it and destroy their controls before its TearDown.
 */
#include "tests/viewer/viewer_fixture.h"

#include "viewer/stream_address.h"

#include "platform/afx/afx_occ.h"
#include "platform/com/class_object.h"
#include "platform/com/server_module.h"
#include "platform/reg/registry.h"
#include "platform/win/display.h"

#include "tests/support/read_lines.h"

namespace {

// The test program's own framework state, which may host controls as the panel's module does.
AFX_MODULE_STATE g_testState{"viewer_module_test", nullptr, nullptr};

} // namespace

void ViewerTest::SetUp() {
    ASSERT_TRUE(scratch.Make("viewer"));
    folder = scratch.Path();
    // Exported before the registration below, so that its entries go to the scratch registry.
    scratch.Export("NALVWEB_REGISTRY", "registry.reg");
    log_path = scratch.Export("NALVWEB_VIEWER_LOG", "calls.log");
    // Missing on purpose: the viewer creates it on its first picture.
    pictures = scratch.Export("NALVWEB_PICTURES", "pictures/viewer");

    const DisplayOptions headless{DISPLAY_HEADLESS, 0};
    DisplayOpen(&headless);
    AfxSetDefaultModuleState(&g_testState);
    // Must come before any CreateControl, which needs the container support.
    AfxEnableControlContainer();
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 760, 520, nullptr,
                               nullptr));
    Pump();
    ASSERT_EQ(ServerModuleRegister(ViewerModulePath().c_str()), S_OK);
}

void ViewerTest::TearDown() {
    // TearDown also runs when SetUp stopped at a failed assertion, so there may be no frame yet.
    if (frame.GetSafeHwnd() != nullptr)
        frame.DestroyWindow();
    Pump();
    CoFreeUnusedLibraries();
    AfxSetDefaultModuleState(nullptr);
    scratch.Remove();
}

std::string ViewerTest::registry_text(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return "<missing>";
    char buffer[4096] = {};
    // One byte is held back, so the zero-filled buffer stays terminated however long the stored
    // text is. A longer text makes the query fail and reads as "<missing>".
    DWORD size = sizeof buffer - 1;
    const LSTATUS status =
        RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::string(buffer) : "<missing>";
}

// Only the key has to exist; one without a default value counts here but is "<missing>" to
// registry_text.
bool ViewerTest::registry_has(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::string ViewerTest::guid_text(const GUID& guid) {
    // 32 hex digits, 4 hyphens and 2 braces make 38 characters, plus the ending zero.
    char text[39];
    GuidToString(guid, text);
    return text;
}

bool ViewerTest::host_viewer(CWnd& viewer) {
    const bool hosted = viewer.CreateControl(CLSID_K7tzViewer, "", WS_CHILD | WS_VISIBLE,
                                             kViewerRect, &frame, 6000);
    Pump();
    return hosted;
}

std::vector<std::string> ViewerTest::log_lines() const {
    return nalvtest::ReadLines(log_path.string());
}

void ViewerTest::use_stream_address(const std::string& address) {
    ASSERT_EQ(write_stream_address_template(address), ERROR_SUCCESS);
}

PngImage ViewerTest::screenshot(HWND hwnd) const {
    const std::filesystem::path file = folder / "screenshot.png";
    PngImage image;
    // If no screenshot can be written, the image stays as constructed, which is why callers check
    // its width before they index its pixels.
    if (DisplayWriteScreenshot(hwnd, file.c_str()))
        ReadPng(file.c_str(), &image);
    std::filesystem::remove(file);
    return image;
}
