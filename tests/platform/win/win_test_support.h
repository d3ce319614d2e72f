// Shared fixture for the window system tests: a recording window class whose windows can be
// given handlers, a message pump, and helpers that paint and read pixels on the headless display.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wintest {

inline constexpr const char* kClass = "WinTestWindow";           // no background brush
inline constexpr const char* kDblClass = "WinTestDblWindow";     // CS_DBLCLKS, no brush
inline constexpr const char* kWhiteClass = "WinTestWhiteWindow"; // erased white

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A handler for one window: return true when it answered, with the answer in result.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT* result)>;

// Everything the recording windows received, in order, and their handlers. Touched only on the
// thread that runs the test's windows.
std::vector<Logged>& Log();
std::map<HWND, Handler>& Handlers();

// The handler that windows get from creation on (for WM_CREATE and friends); cleared by the
// fixture.
Handler& NextHandler();

// The messages of the log that one window received, optionally only those of one message.
std::vector<UINT> MessagesOf(HWND hwnd);
int CountOf(HWND hwnd, UINT message);

// The log's entries for one window whose message wanted takes, in order.
template <class Wanted>
std::vector<Logged> LoggedOf(HWND hwnd, Wanted wanted) {
    std::vector<Logged> logged;
    for (const Logged& l : Log()) {
        if (l.hwnd == hwnd && wanted(l.message))
            logged.push_back(l);
    }
    return logged;
}

// The messages of those entries.
inline std::vector<UINT> MessagesIn(const std::vector<Logged>& logged) {
    std::vector<UINT> messages;
    for (const Logged& l : logged)
        messages.push_back(l.message);
    return messages;
}

void RegisterTestClasses();

// Dispatches until the queue is empty (paints and due timers included).
void Pump();

// Dispatches for about ms milliseconds.
void PumpFor(int ms);

// A top-level window at screen position (x, y), shown and given the display's focus.
HWND MakeTopLevel(int x, int y, int width, int height, const char* cls = kClass,
                  DWORD extraStyle = 0);

HWND MakeChild(HWND parent, int x, int y, int width, int height, int id = 0,
               const char* cls = kClass, DWORD extraStyle = WS_VISIBLE);

// Installs a WM_PAINT handler that fills the update area (in full: the context clips) with colour.
void PaintSolid(HWND hwnd, COLORREF color);

// 0x00RRGGBB of what the display shows at a client point of the window; 0xFFFFFFFF outside.
DWORD PixelAt(HWND hwnd, int x, int y);

// 0x00RRGGBB of a COLORREF.
inline DWORD Rgb(COLORREF c) {
    return (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) |
           GetBValue(c);
}

POINT ScreenPoint(HWND hwnd, int x, int y);

// Destroys every window the test made and clears the log and the handlers.
class WinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Windows made through the helpers are destroyed after the test; others can be added.
    void Track(HWND hwnd) { m_windows.push_back(hwnd); }
    HWND Top(int x, int y, int width, int height, const char* cls = kClass, DWORD extra = 0) {
        HWND h = MakeTopLevel(x, y, width, height, cls, extra);
        Track(h);
        return h;
    }

private:
    std::vector<HWND> m_windows;
};

} // namespace wintest
