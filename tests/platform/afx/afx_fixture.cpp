#include "tests/platform/afx/afx_fixture.h"

#include "tests/platform/afx/afx_test_module_a_resources.h"
#include "tests/platform/afx/afx_test_module_b_resources.h"

AFX_MODULE_STATE g_moduleStateA{"AFXTEST_A.DLL", &AfxTestModuleA, nullptr};
AFX_MODULE_STATE g_moduleStateB{"AFXTEST_B.DLL", &AfxTestModuleB, nullptr};

void AfxTest::SetUp() {
    const DisplayOptions headless{DISPLAY_HEADLESS, 0};
    DisplayOpen(&headless);
    AfxSetDefaultModuleState(&g_moduleStateA);
    ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, kFrameWidth,
                                 kFrameHeight, nullptr, nullptr));
    Pump();
}

void AfxTest::TearDown() {
    m_frame.DestroyWindow();
    Pump();
    AfxSetDefaultModuleState(nullptr);
}

void AfxTest::MouseDown(HWND hWnd, int x, int y) {
    const POINT point = ScreenPoint(hWnd, x, y);
    DisplayMouseMove(point);
    DisplayMouseDown(point);
    Pump();
}
