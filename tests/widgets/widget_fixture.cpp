#include "tests/widgets/widget_fixture.h"

#include "res/nalvweb_resources.h"
#include "res/resource.h"

#include <algorithm>
#include <chrono>
#include <thread>

AFX_MODULE_STATE g_nalvwebModuleState{"NALVWEB.OCX", &NalvwebResourceInstance, nullptr};

BitmapPixels BitmapPixels::Of(HBITMAP hBitmap) {
    BitmapPixels result;
    BITMAP info{};
    if (GetObjectA(hBitmap, sizeof info, &info) == 0)
        return result;
    result.width = info.bmWidth;
    result.height = info.bmHeight;
    result.pixels.resize(size_t(info.bmWidth) * size_t(info.bmHeight));
    GetBitmapBits(hBitmap, static_cast<LONG>(result.pixels.size() * 4), result.pixels.data());
    return result;
}

BitmapPixels BitmapPixels::OfResource(WORD id) {
    const HBITMAP hBitmap = LoadBitmapA(NalvwebResourceInstance(), MAKEINTRESOURCEA(id));
    BitmapPixels result = Of(hBitmap);
    DeleteObject(hBitmap);
    return result;
}

int CProbeButton::CountOf(UINT message) const {
    return static_cast<int>(std::count(messages.begin(), messages.end(), message));
}

void CProbeButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    ++draws;
    CSkinButton::DrawItem(lpDrawItemStruct);
}

LRESULT CProbeButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    messages.push_back(message);
    return CSkinButton::WindowProc(message, wParam, lParam);
}

void WidgetTest::SetUp() {
    const DisplayOptions headless{DISPLAY_HEADLESS, 0};
    DisplayOpen(&headless);
    AfxSetDefaultModuleState(&g_nalvwebModuleState);
    ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "widgets", WS_POPUP | WS_VISIBLE, 0, 0, kFrameWidth,
                                 kFrameHeight, nullptr, nullptr));
    DisplaySetFocus(m_frame.m_hWnd);
    // The pointer starts in a corner of the frame, away from every widget.
    MoveTo(m_frame.m_hWnd, kFrameWidth - 2, kFrameHeight - 2);
}

void WidgetTest::TearDown() {
    DisplayMouseUp(ScreenPoint(m_frame.m_hWnd, kFrameWidth - 2, kFrameHeight - 2));
    m_frame.DestroyWindow();
    Pump();
    AfxSetDefaultModuleState(nullptr);
}

void WidgetTest::Pump() {
    MSG msg;
    // Bounded, so a window that keeps asking for paints fails the test instead of hanging it.
    for (int i = 0; i < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void WidgetTest::PumpFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Pump();
}

POINT WidgetTest::ScreenPoint(HWND hWnd, int x, int y) {
    POINT point{x, y};
    ClientToScreen(hWnd, &point);
    return point;
}

void WidgetTest::MoveTo(HWND hWnd, int x, int y) {
    DisplayMouseMove(ScreenPoint(hWnd, x, y));
    Pump();
}

void WidgetTest::Press(HWND hWnd, int x, int y) {
    DisplayMouseDown(ScreenPoint(hWnd, x, y));
    Pump();
}

void WidgetTest::Release(HWND hWnd, int x, int y) {
    DisplayMouseUp(ScreenPoint(hWnd, x, y));
    Pump();
}

DWORD WidgetTest::Pixel(HWND hWnd, int x, int y) {
    DWORD pixel = 0xFFFFFFFFu;
    DisplayReadPixel(hWnd, POINT{x, y}, &pixel);
    return pixel;
}

::testing::AssertionResult WidgetTest::ShowsBitmapRect(HWND hWnd, int x, int y,
                                                       const BitmapPixels& bitmap,
                                                       const RECT& rcSource) {
    if (rcSource.right > bitmap.width || rcSource.bottom > bitmap.height)
        return ::testing::AssertionFailure() << "the rectangle lies outside the bitmap";
    for (int row = rcSource.top; row < rcSource.bottom; ++row) {
        for (int column = rcSource.left; column < rcSource.right; ++column) {
            const int shownX = x + column - rcSource.left;
            const int shownY = y + row - rcSource.top;
            const DWORD shown = Pixel(hWnd, shownX, shownY);
            if (shown != bitmap.At(column, row))
                return ::testing::AssertionFailure()
                       << std::hex << "client (" << std::dec << shownX << ", " << shownY
                       << ") shows " << std::hex << shown << ", bitmap (" << std::dec << column
                       << ", " << row << ") is " << std::hex << bitmap.At(column, row);
        }
    }
    return ::testing::AssertionSuccess();
}

void WidgetTest::MakeButton(CSkinButton& button, const RECT& rcDest, const RECT& rcSourceUnits,
                            UINT nID, UINT nTipID, CallbackLog* log, CWnd* pParent) {
    const SIZE scale{4, 4};
    ASSERT_TRUE(button.CreateButton(
        "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rcDest, pParent != nullptr ? pParent : &m_frame,
        nID, nullptr, log != nullptr ? &CallbackLog::Record : nullptr, static_cast<int>(nID), log));
    EXPECT_TRUE(button.CutFace(IDB_STRIP_NORMAL, rcSourceUnits, &scale, button.m_hFaceNormal));
    EXPECT_TRUE(button.CutFace(IDB_STRIP_PRESSED, rcSourceUnits, &scale, button.m_hFacePressed));
    EXPECT_TRUE(button.CutFace(IDB_STRIP_HOVER, rcSourceUnits, &scale, button.m_hFaceHover));
    EXPECT_TRUE(button.CutFace(IDB_STRIP_DISABLED, rcSourceUnits, &scale, button.m_hFaceDisabled));
    button.SetToolTipText(nTipID, TRUE);
    Pump();
}
