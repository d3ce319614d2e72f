#include "tests/viewer/viewer_fixture.h"

#include "platform/afx/afx_occ.h"
#include "platform/com/class_object.h"
#include "platform/com/server_module.h"
#include "platform/reg/registry.h"
#include "platform/win/display.h"

#include <cstdlib>
#include <fstream>

namespace {

// The test program's own framework state, which may host controls as the panel's module does.
AFX_MODULE_STATE g_testState{"viewer_module_test", nullptr, nullptr};

} // namespace

void ViewerTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "viewer-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    log_path = folder / "calls.log";
    // Missing on purpose: the viewer creates it on its first picture.
    pictures = folder / "pictures" / "viewer";
    setenv("NALVWEB_REGISTRY", (folder / "registry.reg").c_str(), 1);
    setenv("NALVWEB_VIEWER_LOG", log_path.c_str(), 1);
    setenv("NALVWEB_PICTURES", pictures.c_str(), 1);

    const DisplayOptions headless{DISPLAY_HEADLESS, 0};
    DisplayOpen(&headless);
    AfxSetDefaultModuleState(&g_testState);
    AfxEnableControlContainer();
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 760, 520, nullptr,
                               nullptr));
    pump();
    ASSERT_EQ(ServerModuleRegister(module_path().c_str()), S_OK);
}

void ViewerTest::TearDown() {
    if (frame.GetSafeHwnd() != nullptr)
        frame.DestroyWindow();
    pump();
    CoFreeUnusedLibraries();
    AfxSetDefaultModuleState(nullptr);
    unsetenv("NALVWEB_REGISTRY");
    unsetenv("NALVWEB_VIEWER_LOG");
    unsetenv("NALVWEB_PICTURES");
    std::filesystem::remove_all(folder);
}

std::string ViewerTest::module_path() {
    return std::filesystem::canonical(K7TZ_VIEWER_PATH).string();
}

std::string ViewerTest::registry_text(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return "<missing>";
    char buffer[4096] = {};
    DWORD size = sizeof buffer - 1;
    const LSTATUS status =
        RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::string(buffer) : "<missing>";
}

bool ViewerTest::registry_has(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::string ViewerTest::guid_text(const GUID& guid) {
    char text[39];
    GuidToString(guid, text);
    return text;
}

void ViewerTest::pump() {
    MSG msg;
    // Bounded, so a window that keeps asking for paints fails the test instead of hanging it.
    for (int i = 0; i < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool ViewerTest::host_viewer(CWnd& viewer) {
    const bool hosted = viewer.CreateControl(CLSID_K7tzViewer, "", WS_CHILD | WS_VISIBLE,
                                             kViewerRect, &frame, 6000);
    pump();
    return hosted;
}

std::vector<std::string> ViewerTest::log_lines() const {
    std::vector<std::string> lines;
    std::ifstream in(log_path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

PngImage ViewerTest::screenshot(HWND hwnd) const {
    const std::filesystem::path file = folder / "screenshot.png";
    PngImage image;
    if (DisplayWriteScreenshot(hwnd, file.c_str()))
        ReadPng(file.c_str(), &image);
    std::filesystem::remove(file);
    return image;
}
