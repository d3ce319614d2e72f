/*
 * Drives windows through the display's scripted pointer input and reads the result back as pixels.
 * Input helpers turn a client point into a screen point, inject the event and then pump, so the
 * windows have handled it when the call returns. OpenFrame has to come first, because it opens the
 * display and sets the module state that the frame is created under; CloseFrame takes the frame
 * and that state away again.
 */
#include "tests/support/display_test.h"

#include "platform/win/display.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace nalvtest {

// When the handle can't be queried, the result stays 0 by 0 with no pixels. At must not be called
// on such a result.
BitmapPixels BitmapPixels::Of(HBITMAP hBitmap) {
    BitmapPixels result;
    BITMAP info{};
    if (GetObjectA(hBitmap, sizeof info, &info) == 0)
        return result;
    result.width = info.bmWidth;
    result.height = info.bmHeight;
    result.pixels.resize(size_t(info.bmWidth) * size_t(info.bmHeight));
    // The byte count assumes four bytes per pixel: a 10 by 4 bitmap has 40 pixels and asks for 160
    // bytes.
    GetBitmapBits(hBitmap, static_cast<LONG>(result.pixels.size() * 4), result.pixels.data());
    return result;
}

BitmapPixels BitmapPixels::OfResource(WORD id) {
    const HBITMAP hBitmap = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
    BitmapPixels result = Of(hBitmap);
    // The pixels have been copied by now, so the result outlives the bitmap.
    DeleteObject(hBitmap);
    return result;
}

bool DisplayTest::PumpOnce() {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

void DisplayTest::Pump() {
    // Bounded, so a window that keeps asking for paints fails the test instead of hanging it.
    for (int i = 0; i < 10000 && PumpOnce(); ++i) {
    }
}

void DisplayTest::PumpFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Timers may have come due during the last sleep; without this pump their messages would wait
    // for the next call.
    Pump();
}

POINT DisplayTest::ScreenPoint(HWND hWnd, int x, int y) {
    POINT point{x, y};
    ClientToScreen(hWnd, &point);
    return point;
}

void DisplayTest::MoveTo(HWND hWnd, int x, int y) {
    DisplayMouseMove(ScreenPoint(hWnd, x, y));
    Pump();
}

void DisplayTest::Press(HWND hWnd, int x, int y) {
    DisplayMouseDown(ScreenPoint(hWnd, x, y));
    Pump();
}

void DisplayTest::Release(HWND hWnd, int x, int y) {
    DisplayMouseUp(ScreenPoint(hWnd, x, y));
    Pump();
}

DWORD DisplayTest::Pixel(HWND hWnd, int x, int y) {
    // Colours have a zero top byte, so this preset can't be mistaken for one when no pixel is
    // read.
    DWORD pixel = 0xFFFFFFFFu;
    DisplayReadPixel(hWnd, POINT{x, y}, &pixel);
    return pixel;
}

::testing::AssertionResult DisplayTest::ShowsBitmapRect(HWND hWnd, int x, int y,
                                                        const BitmapPixels& bitmap,
                                                        const RECT& rcSource) {
    // At does no range check, so the rectangle is tested before any pixel is read. Its left and
    // top must not be negative.
    if (rcSource.right > bitmap.width || rcSource.bottom > bitmap.height)
        return ::testing::AssertionFailure() << "the rectangle lies outside the bitmap";
    for (int row = rcSource.top; row < rcSource.bottom; ++row) {
        for (int column = rcSource.left; column < rcSource.right; ++column) {
            // With x = 5 and rcSource.left = 20, bitmap column 23 is expected at client column 5 +
            // 23 - 20 = 8.
            const int shownX = x + column - rcSource.left;
            const int shownY = y + row - rcSource.top;
            const DWORD shown = Pixel(hWnd, shownX, shownY);
            if (shown != bitmap.At(column, row))
                return ::testing::AssertionFailure()
                       << "client (" << shownX << ", " << shownY << ") shows " << std::hex << shown
                       << ", bitmap (" << std::dec << column << ", " << row << ") is " << std::hex
                       << bitmap.At(column, row);
        }
    }
    return ::testing::AssertionSuccess();
}

int DisplayTest::TextWidth(const char* text) {
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    // The stock font is selected out again before the context is deleted, and it is not deleted
    // itself.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return size.cx;
}

int DisplayTest::WidthOf(HWND hWnd) {
    RECT rect;
    GetWindowRect(hWnd, &rect);
    return rect.right - rect.left;
}

void DisplayTest::OpenFrame(AFX_MODULE_STATE* state, CWnd& frame, const char* title, int width,
                            int height, std::optional<POINT> rest) {
    const DisplayOptions headless{DISPLAY_HEADLESS, 0};
    DisplayOpen(&headless);
    AfxSetDefaultModuleState(state);
    // A failed ASSERT leaves only this function, not the test that called it, so the focus and
    // pointer steps are skipped while the caller runs on.
    ASSERT_TRUE(frame.CreateEx(0, nullptr, title, WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                               nullptr, nullptr));
    if (!rest) {
        Pump();
        return;
    }
    DisplaySetFocus(frame.m_hWnd);
    MoveTo(frame.m_hWnd, rest->x, rest->y);
}

void DisplayTest::CloseFrame(CWnd& frame, std::optional<POINT> rest) {
    // The button is released before the frame is destroyed, since the screen point is worked out
    // from the frame's window.
    if (rest)
        DisplayMouseUp(ScreenPoint(frame.m_hWnd, rest->x, rest->y));
    frame.DestroyWindow();
    Pump();
    AfxSetDefaultModuleState(nullptr);
}

} // namespace nalvtest
