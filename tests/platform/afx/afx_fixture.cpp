/*
 * Opens a frame with the first module's state for each test, closes it afterwards, and queues a
 * mouse move and press together before any message is handled.
 */
#include "tests/platform/afx/afx_fixture.h"

#include "tests/platform/afx/afx_test_module_a_resources.h"
#include "tests/platform/afx/afx_test_module_b_resources.h"

AFX_MODULE_STATE g_moduleStateA{"AFXTEST_A.DLL", &AfxTestModuleA, nullptr};
AFX_MODULE_STATE g_moduleStateB{"AFXTEST_B.DLL", &AfxTestModuleB, nullptr};

void AfxTest::SetUp() {
    OpenFrame(&g_moduleStateA, m_frame, "frame", kFrameWidth, kFrameHeight);
}

void AfxTest::TearDown() {
    CloseFrame(m_frame);
}

void AfxTest::MouseDown(HWND hWnd, int x, int y) {
    const POINT point = ScreenPoint(hWnd, x, y);
    DisplayMouseMove(point);
    DisplayMouseDown(point);
    Pump();
}
