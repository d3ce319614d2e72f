// The SDL display against a real X server: Xvfb, started on a display number it picks itself.
#include "win_test_support.h"

#include "platform/sys/thread.h"

#include <SDL.h>

#include <cstring>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/xvfb_server.h"

using namespace wintest;

namespace {

SDL_Window* FindSdlWindow(const char* title) {
    for (Uint32 id = 1; id < 64; ++id) {
        SDL_Window* w = SDL_GetWindowFromID(id);
        if (w != nullptr && std::string(SDL_GetWindowTitle(w)) == title)
            return w;
    }
    return nullptr;
}

void PushButton(SDL_Window* window, Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

class SdlDisplayTest : public WinTest {
protected:
    void SetUp() override {
        if (!m_server.Start("800x600x24"))
            GTEST_SKIP() << "Xvfb is not installed";
        setenv("DISPLAY", m_server.Display().c_str(), 1);
        WinTest::SetUp();
        DisplayOptions options{DISPLAY_SDL, 2};
        ASSERT_EQ(DisplayOpen(&options), DISPLAY_SDL);
    }
    void TearDown() override {
        if (IsSkipped())
            return;
        WinTest::TearDown();
        DisplayClose();
    }

    HWND MakeShown(const char* title) {
        RegisterTestClasses();
        HWND top = CreateWindowExA(0, kClass, title, WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                   nullptr, nullptr, nullptr);
        Track(top);
        Pump(); // the SDL window is made as the loop goes idle
        return top;
    }

    nalvtest::XvfbServer m_server;
};

TEST_F(SdlDisplayTest, ShowsTheFrameMagnifiedAndFeedsAClickToTheChildUnderIt) {
    HWND top = MakeShown("smoke");
    HWND child = MakeChild(top, 20, 20, 50, 50);
    PaintSolid(child, RGB(255, 0, 0));
    Pump();
    SDL_Window* window = FindSdlWindow("smoke");
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 200);

    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    auto shown = [surface](int x, int y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        Uint32 value = 0;
        std::memcpy(&value, row + x * surface->format->BytesPerPixel,
                    surface->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return (r << 16) | (g << 8) | b;
    };
    EXPECT_EQ(shown(2 * 25, 2 * 25), 0xFF0000);
    EXPECT_EQ(shown(2 * 25 + 1, 2 * 25 + 1), 0xFF0000);

    Log().clear();
    SDL_WarpMouseInWindow(window, 2 * 30, 2 * 30);
    PushButton(window, SDL_MOUSEBUTTONDOWN, 2 * 30, 2 * 30);
    PushButton(window, SDL_MOUSEBUTTONUP, 2 * 30, 2 * 30);
    PumpFor(200);
    int downs = 0, ups = 0;
    for (const Logged& l : Log()) {
        if (l.hwnd != child)
            continue;
        if (l.message == WM_LBUTTONDOWN) {
            ++downs;
            EXPECT_EQ(l.lParam, MAKELPARAM(10, 10));
        }
        ups += l.message == WM_LBUTTONUP;
    }
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
}

double ThreadCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

TEST_F(SdlDisplayTest, IdleLoopSleepsUntilAnotherThreadPosts) {
    HWND top = MakeShown("idle");
    Pump();
    std::thread poster([top] {
        Sleep(200);
        PostMessageA(top, WM_USER, 0, 0);
    });
    const double before = ThreadCpuMs();
    MSG msg;
    bool got = false;
    while (!got && GetMessageA(&msg, nullptr, 0, 0)) {
        got = msg.message == WM_USER;
        DispatchMessageA(&msg);
    }
    const double spent = ThreadCpuMs() - before;
    poster.join();
    EXPECT_TRUE(got);
    EXPECT_LT(spent, 20.0);
}

TEST_F(SdlDisplayTest, ClosingTheMainWindowEndsTheLoop) {
    HWND top = MakeShown("close");
    SDL_Window* window = FindSdlWindow("close");
    ASSERT_NE(window, nullptr);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&e);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0))
        DispatchMessageA(&msg);
    EXPECT_EQ(CountOf(top, WM_CLOSE), 1);
    EXPECT_FALSE(IsWindow(top)); // the default handling of WM_CLOSE destroyed it
}

} // namespace
