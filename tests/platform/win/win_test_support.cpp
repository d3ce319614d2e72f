/*
 * Gives the window tests a window procedure that writes each message it receives to a shared log
 * before anything else happens to it. A window's own handler is then asked, and what it leaves
 * unanswered goes to the default procedure. The log, the handler map and the handler for new
 * windows are function-local statics shared by the whole process, so the fixture empties them
 * before and after each test. Window helpers register the classes on demand and pump the queue, so
 * the log already holds the start-up messages of a top-level window when its handle is returned.
 */
#include "win_test_support.h"

#include "platform/sys/thread.h"
#include "platform/win/window_class.h"

#include <chrono>

namespace wintest {

std::vector<Logged>& Log() {
    static std::vector<Logged> log;
    return log;
}

std::map<HWND, Handler>& Handlers() {
    static std::map<HWND, Handler> handlers;
    return handlers;
}

Handler& NextHandler() {
    static Handler next;
    return next;
}

std::vector<UINT> MessagesOf(HWND hwnd) {
    return MessagesIn(LoggedOf(hwnd, [](UINT) { return true; }));
}

int CountOf(HWND hwnd, UINT message) {
    int count = 0;
    for (const Logged& l : Log())
        count += l.hwnd == hwnd && l.message == message;
    return count;
}

namespace {

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Logged{hwnd, message, wParam, lParam});
    // Creation starts with WM_NCCREATE, so a handler installed here sees that message too. It is
    // copied, not used up: each further window created before NextHandler is cleared gets it as
    // well.
    if (message == WM_NCCREATE && NextHandler())
        Handlers()[hwnd] = NextHandler();
    auto found = Handlers().find(hwnd);
    if (found != Handlers().end()) {
        // Calling through the map entry would destroy the running function object if a nested
        // WM_NCDESTROY erased it.
        Handler handler = found->second; // it may remove itself
        LRESULT result = 0;
        if (handler(hwnd, message, wParam, lParam, &result))
            return result;
    }
    if (message == WM_NCDESTROY)
        Handlers().erase(hwnd);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

void RegisterTestClasses() {
    // A class name can be registered only once per process, while each test's SetUp comes through
    // here.
    static bool done = false;
    if (done)
        return;
    done = true;
    WNDCLASSA plain{};
    plain.lpfnWndProc = RecordingProc;
    plain.lpszClassName = kClass;
    RegisterClassA(&plain);
    WNDCLASSA dbl = plain;
    dbl.style = CS_DBLCLKS;
    dbl.lpszClassName = kDblClass;
    RegisterClassA(&dbl);
    WNDCLASSA white = plain;
    white.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    white.lpszClassName = kWhiteClass;
    RegisterClassA(&white);
}

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void PumpFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        Pump();
        Sleep(2);
    }
    // Takes what arrived during the last sleep.
    Pump();
}

HWND MakeTopLevel(int x, int y, int width, int height, const char* cls, DWORD extraStyle) {
    RegisterTestClasses();
    HWND hwnd = CreateWindowExA(0, cls, "test", WS_POPUP | extraStyle, x, y, width, height, nullptr,
                                nullptr, nullptr, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    DisplaySetFocus(hwnd);
    Pump();
    return hwnd;
}

HWND MakeChild(HWND parent, int x, int y, int width, int height, int id, const char* cls,
               DWORD extraStyle) {
    RegisterTestClasses();
    // For a WS_CHILD window the menu argument carries the control id.
    return CreateWindowExA(0, cls, "", WS_CHILD | extraStyle, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
}

void PaintSolid(HWND hwnd, COLORREF color) {
    Handlers()[hwnd] = [color](HWND h, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_PAINT)
            return false;
        PAINTSTRUCT paint;
        // BeginPaint validates the update area. Without it WM_PAINT would keep coming and Pump
        // would not end.
        HDC dc = BeginPaint(h, &paint);
        HBRUSH brush = CreateSolidBrush(color);
        RECT client;
        GetClientRect(h, &client);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(h, &paint);
        *result = 0;
        return true;
    };
}

DWORD PixelAt(HWND hwnd, int x, int y) {
    DWORD pixel = 0;
    if (!DisplayReadPixel(hwnd, POINT{x, y}, &pixel))
        return 0xFFFFFFFFu;
    return pixel;
}

POINT ScreenPoint(HWND hwnd, int x, int y) {
    POINT pt{x, y};
    ClientToScreen(hwnd, &pt);
    return pt;
}

void WinTest::SetUp() {
    RegisterTestClasses();
    Log().clear();
    Handlers().clear();
    NextHandler() = nullptr;
}

void WinTest::TearDown() {
    // Handlers are still installed here, but the test body's locals are gone: a handler that
    // captured them by reference must not touch them on destruction messages. Windows the test
    // already destroyed just make the call return false.
    for (HWND hwnd : m_windows)
        DestroyWindow(hwnd);
    m_windows.clear();
    Pump();
    Log().clear();
    Handlers().clear();
    NextHandler() = nullptr;
    // Park the pointer where no test window lies.
    DisplayMouseMove(POINT{-1000, -1000});
    DisplaySetFocus(nullptr);
    Pump();
}

} // namespace wintest
