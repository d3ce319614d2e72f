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

void AfxTest::Pump() {
    MSG msg;
    // Bounded, so a window that keeps asking for paints fails the test instead of hanging it.
    for (int i = 0; i < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

POINT AfxTest::ScreenPoint(HWND hWnd, int x, int y) {
    POINT point{x, y};
    ClientToScreen(hWnd, &point);
    return point;
}

void AfxTest::MouseDown(HWND hWnd, int x, int y) {
    const POINT point = ScreenPoint(hWnd, x, y);
    DisplayMouseMove(point);
    DisplayMouseDown(point);
    Pump();
}

void AfxTest::MouseUp(HWND hWnd, int x, int y) {
    DisplayMouseUp(ScreenPoint(hWnd, x, y));
    Pump();
}

DWORD AfxTest::Pixel(HWND hWnd, int x, int y) {
    DWORD pixel = 0xFFFFFFFFu;
    DisplayReadPixel(hWnd, POINT{x, y}, &pixel);
    return pixel;
}
