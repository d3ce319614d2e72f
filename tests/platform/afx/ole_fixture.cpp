/*
 * Builds the ground each control test stands on and clears it away again. SetUp makes a scratch
 * folder, directs the registry and the exit log to files in it, opens the display and only then
 * registers the module, so that the registration lands in the test's own registry. It resets the
 * module's probe before the frame window appears. TearDown takes the window down before it removes
 * the folder.
 */
#include "tests/platform/afx/ole_fixture.h"

#include "platform/com/server_module.h"
#include "platform/win/display.h"

#include "tests/support/server_module_probe.h"

#include <filesystem>

std::string OleTestModulePath() {
    return std::filesystem::canonical(OLETEST_MODULE_PATH).string();
}

void OleTest::SetUp() {
    ASSERT_TRUE(m_folder.Make("nalvole"));
    m_folder.Export("NALVWEB_REGISTRY", "registry.reg");
    m_folder.Export("OLETEST_EXIT_LOG", "exit.log");
    const DisplayOptions display{m_displayKind, 0};
    ASSERT_EQ(DisplayOpen(&display), m_displayKind);
    AfxEnableControlContainer();

    const std::string path = OleTestModulePath();
    ASSERT_EQ(ServerModuleRegister(path.c_str()), S_OK);
    ServerModule* module = nullptr;
    ASSERT_EQ(ServerModuleAcquire(path.c_str(), &module), S_OK);
    auto getProbe =
        reinterpret_cast<LPFNOLETESTGETPROBE>(ServerModuleSymbol(module, "OleTestGetProbe"));
    ServerModuleRelease(module);
    ASSERT_NE(getProbe, nullptr);
    m_probe = getProbe();
    // What the module recorded as it started stays; the rest starts afresh for each test.
    OleTestProbe fresh{};
    // InitInstance writes these two and runs once per load, so a module still loaded from an
    // earlier test would not fill them again.
    fresh.initInstanceCalls = m_probe->initInstanceCalls;
    fresh.initModuleName = m_probe->initModuleName;
    *m_probe = fresh;
    ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                 nullptr, nullptr));
    Pump();
}

void OleTest::TearDown() {
    m_frame.DestroyWindow();
    Pump();
    m_folder.Remove();
}

HRESULT OleTest::CanUnload() {
    return nalvtest::ModuleCanUnloadNow(OleTestModulePath());
}
