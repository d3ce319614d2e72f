// The SDL display against a real X server: Xvfb, started on a display number it picks itself.
#include "win_test_support.h"

#include "platform/sys/thread.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/keyboard.h"
#include "platform/win/timer.h"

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
#include "x11_window_hints.h"

using namespace wintest;

namespace {

// Probes the window ids 1 to 63 and returns the first whose title matches exactly, or null. The
// tests therefore need distinct titles for windows that are open together.
SDL_Window* FindSdlWindow(const char* title) {
    for (Uint32 id = 1; id < 64; ++id) {
        SDL_Window* w = SDL_GetWindowFromID(id);
        if (w != nullptr && std::string(SDL_GetWindowTitle(w)) == title)
            return w;
    }
    return nullptr;
}

// The size of the SDL window with the title; (-1, -1) when there is none.
SDL_Point SizeOfSdlWindow(const char* title) {
    SDL_Point size{-1, -1};
    if (SDL_Window* window = FindSdlWindow(title))
        SDL_GetWindowSize(window, &size.x, &size.y);
    return size;
}

// Queues a left button event as if SDL had reported it; the pointer itself does not move. The
// coordinates are in pixels of the SDL window, so callers multiply by the zoom.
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

// Gives each test an X server of its own and an SDL display at zoom 2. DISPLAY must be set before
// DisplayOpen, since that is how SDL learns which server to connect to. The server is a member, so
// it outlives TearDown and is still there when the display closes.
class SdlDisplayTest : public WinTest {
protected:
    void SetUp() override {
        // Skipping here returns before the base SetUp has run and before a display is open.
        if (!m_server.Start("800x600x24"))
            GTEST_SKIP() << "Xvfb is not installed";
        setenv("DISPLAY", m_server.Display().c_str(), 1);
        WinTest::SetUp();
        DisplayOptions options{DISPLAY_SDL, 2};
        // DisplayOpen returns the kind of display it really opened. Checking it stops a test from
        // going on without a screen after a fall back to headless.
        ASSERT_EQ(DisplayOpen(&options), DISPLAY_SDL);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a skipped SetUp, and then there is nothing to take
        // down.
        if (IsSkipped())
            return;
        WinTest::TearDown();
        DisplayClose();
    }

    // Makes a 200 x 100 popup at the screen's origin and returns once its SDL window exists, so
    // that a caller can look it up by title straight away.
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
    // Reads one pixel of the window surface as 0xRRGGBB. Rows are pitch bytes apart, which may be
    // more than the width needs, and SDL_GetRGB turns the surface's own pixel format into plain
    // colour parts.
    auto shown = [surface](int x, int y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        Uint32 value = 0;
        std::memcpy(&value, row + x * surface->format->BytesPerPixel,
                    surface->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return (r << 16) | (g << 8) | b;
    };
    // The child begins at 20, so 25 lies inside it. At zoom 2 that pixel fills the block from 50
    // to 51 both ways, and the two checks take its opposite corners.
    EXPECT_EQ(shown(2 * 25, 2 * 25), 0xFF0000);
    EXPECT_EQ(shown(2 * 25 + 1, 2 * 25 + 1), 0xFF0000);

    Log().clear();
    // Window pixel 60 is 30 in the frame at zoom 2, and 10 inside the child at 20,20, which is
    // what the lParam check expects. The real pointer is moved there too, so that it agrees with
    // the pushed events.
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

TEST_F(SdlDisplayTest, AZoomThatWouldOutgrowTheScreenIsLoweredToTheLargestThatFits) {
    // SetUp has opened the display at zoom 2, so it is closed and opened again to ask for 8.
    DisplayClose();
    const DisplayOptions huge{DISPLAY_SDL, 8};
    ASSERT_EQ(DisplayOpen(&huge), DISPLAY_SDL);
    testing::internal::CaptureStderr();
    MakeShown("big"); // 200 x 100: zoom 4 fills the 800 x 600 screen's width
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zoom 8 would make the window 1600x800, larger than the screen (800x600): zoom 4\n");
    // The width allows 800 / 200 = 4 and the height 600 / 100 = 6; the smaller one wins, giving
    // 800 x 400.
    const SDL_Point size = SizeOfSdlWindow("big");
    EXPECT_EQ(size.x, 800);
    EXPECT_EQ(size.y, 400);
}

TEST_F(SdlDisplayTest, AWindowOffersNeitherMaximiseNorResize) {
    MakeShown("fixed");
    SDL_Window* window = FindSdlWindow("fixed");
    ASSERT_NE(window, nullptr);
    // Both values come from the window manager hints on the X window: flags says which fields of
    // the hints count, and functions holds one bit for each action offered.
    unsigned long flags = 0, functions = 0;
    ASSERT_TRUE(ReadMotifFunctions(window, &flags, &functions)) << "no window manager hints";
    constexpr unsigned long kFunctions = 1, kResize = 2, kMove = 4, kMaximize = 16, kClose = 32;
    // Without this flag the functions field would carry no meaning, so it is checked before the
    // bits themselves.
    EXPECT_EQ(flags & kFunctions, kFunctions);
    EXPECT_EQ(functions & (kMaximize | kResize), 0u);
    EXPECT_EQ(functions & (kMove | kClose), kMove | kClose);
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
}

// Processor time used by the calling thread alone. Time spent asleep and work done by other
// threads do not count.
double ThreadCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

TEST_F(SdlDisplayTest, IdleLoopSleepsUntilAnotherThreadPosts) {
    HWND top = MakeShown("idle");
    Pump();
    // The 200 ms pause makes sure the main thread is already waiting in GetMessageA when the post
    // arrives, so the test covers waking up as well as sleeping.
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
    // A std::thread that is still joinable when destroyed ends the process, so the join comes
    // before the end of the scope.
    poster.join();
    EXPECT_TRUE(got);
    // The wait lasts about 200 ms of real time. A loop that polled would burn much of that as
    // processor time; one that sleeps stays far below 20 ms.
    EXPECT_LT(spent, 20.0);
}

// Takes the physical key (scancode) and the character key (sym) separately, because they differ on
// layouts other than the US one.
void PushKey(SDL_Window* window, Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, bool repeat) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(window);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
}

TEST_F(SdlDisplayTest, KeysArriveAsVirtualKeysWithAutoRepeatFlagged) {
    HWND top = MakeShown("keys");
    SDL_Window* window = FindSdlWindow("keys");
    ASSERT_NE(window, nullptr);
    SDL_SetWindowInputFocus(window);
    // The X server grants focus some time after the request, so the loop pumps and looks again up
    // to 100 times, about a second in all.
    for (int i = 0; i < 100 && SDL_GetKeyboardFocus() != window; ++i)
        PumpFor(10);
    ASSERT_EQ(SDL_GetKeyboardFocus(), window);
    Pump();
    // Drops what was logged while the window was shown and focused, so that only the pushed keys
    // are counted.
    Log().clear();
    PushKey(window, SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, false);
    PushKey(window, SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, true);
    PushKey(window, SDL_KEYUP, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, false);
    // A German layout's Z sits where the US layout has Y: the key is named by what it types.
    PushKey(window, SDL_KEYDOWN, SDL_SCANCODE_Y, SDLK_z, false);
    PushKey(window, SDL_KEYUP, SDL_SCANCODE_Y, SDLK_z, false);
    PushKey(window, SDL_KEYDOWN, SDL_SCANCODE_KP_3, SDLK_KP_3, false);
    PushKey(window, SDL_KEYUP, SDL_SCANCODE_KP_3, SDLK_KP_3, false);
    PushKey(window, SDL_KEYDOWN, SDL_SCANCODE_SLASH, SDLK_SLASH, false);
    PushKey(window, SDL_KEYUP, SDL_SCANCODE_SLASH, SDLK_SLASH, false);
    PumpFor(200);
    std::vector<Logged> keys;
    for (const Logged& l : Log()) {
        if (l.hwnd == top && (l.message == WM_KEYDOWN || l.message == WM_KEYUP))
            keys.push_back(l);
    }
    // One message for each pushed event: three for Enter including the repeat, and two each for Z,
    // keypad 3 and slash.
    ASSERT_EQ(keys.size(), 9u);
    const UINT expected[] = {VK_RETURN,  VK_RETURN,  VK_RETURN, 'Z',     'Z',
                             VK_NUMPAD3, VK_NUMPAD3, VK_OEM_2,  VK_OEM_2};
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i].wParam, expected[i]) << i;
    // The previous-state bit tells a first press from a repeat: clear for the first key down, set
    // for the second.
    EXPECT_EQ(keys[0].lParam & KEYDATA_PREVIOUS, 0);
    EXPECT_NE(keys[1].lParam & KEYDATA_PREVIOUS, 0); // SDL's auto-repeat
    EXPECT_EQ(keys[1].message, WM_KEYDOWN);
    EXPECT_NE(keys[0].lParam & KEYDATA_EXTENDED, 0); // keypad Enter
    EXPECT_EQ(keys[3].lParam & KEYDATA_EXTENDED, 0);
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
    // GetMessageA returns 0 only for WM_QUIT, so the loop can end only if closing the window also
    // leads to a quit message.
    while (GetMessageA(&msg, nullptr, 0, 0))
        DispatchMessageA(&msg);
    EXPECT_EQ(CountOf(top, WM_CLOSE), 1);
    EXPECT_FALSE(IsWindow(top)); // the default handling of WM_CLOSE destroyed it
}

// Uses no fixture, since it needs a display name that nothing answers. WAYLAND_DISPLAY is removed
// as well, or SDL could find a screen by that way.
TEST(DeadDisplay, CountsAsNoDisplayAndIsReportedOnce) {
    const std::string dead = nalvtest::DeadDisplay();
    setenv("DISPLAY", dead.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    const DisplayOptions automatic{DISPLAY_AUTO, 1};
    const DisplayOptions windows{DISPLAY_SDL, 1};
    EXPECT_EQ(DisplayOpen(&automatic), DISPLAY_HEADLESS);
    EXPECT_EQ(DisplayOpen(&windows), DISPLAY_HEADLESS);
    // Both the automatic choice and the explicit request for SDL fall back to headless, yet the
    // captured text holds the message a single time.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "no display (cannot open " + dead + "): running headless\n");
    DisplayClose();
}

// What the box looked like while it was up, read from inside its modal loop.
struct BoxSeen {
    // Stays false when the timer procedure did not find the box, so the test asserts it before
    // trusting the other fields.
    bool found = false;
    std::string title;
    RECT rect{};
    bool ownerEnabled = true;
    int textPixels = 0; // pixels of the text area that are not the dialog face
    // From the owner's SDL window to the box's, in magnified pixels, while rect is in unmagnified
    // screen coordinates.
    SDL_Point sdlOffset{};
};

enum class Dismiss { Return, Escape, ClickOk };

// A timer procedure has no parameter for user data: the test sets the first two, and the procedure
// fills in the third.
Dismiss g_dismiss;
HWND g_owner;
BoxSeen g_seen;

// A key press as a program that names only the key makes it.
void PushKey(SDL_Window* window, SDL_Keycode key) {
    PushKey(window, SDL_KEYDOWN, SDL_SCANCODE_UNKNOWN, key, false);
}

// Runs as a timer procedure inside the message box's own loop, since MessageBoxA blocks the test.
// It first records how the box looks, then queues the input that closes it; that input is handled
// only after this function has returned to the loop.
void InspectAndDismissBox(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    // Ends the repeating timer first, so each box is inspected and dismissed just once.
    KillTimer(hwnd, id);
    HWND box = GetActiveWindow();
    SDL_Window* window = FindSdlWindow("Box caption");
    SDL_Window* ownerWindow = FindSdlWindow("owner");
    if (box == nullptr || box == g_owner || window == nullptr || ownerWindow == nullptr)
        return;
    g_seen.found = true;
    char title[64] = {};
    GetWindowTextA(box, title, sizeof title);
    g_seen.title = title;
    GetWindowRect(box, &g_seen.rect);
    g_seen.ownerEnabled = IsWindowEnabled(g_owner) != FALSE;
    // PixelAt yields 0xRRGGBB, whereas a COLORREF keeps red in its low byte; Rgb puts the face
    // colour in the same order before comparing.
    const DWORD face = Rgb(GetSysColor(COLOR_BTNFACE));
    for (int y = 10; y < 30; ++y) {
        for (int x = 10; x < 100; ++x)
            g_seen.textPixels += PixelAt(box, x, y) != face;
    }
    int bx = 0, by = 0, ox = 0, oy = 0;
    SDL_GetWindowPosition(window, &bx, &by);
    SDL_GetWindowPosition(ownerWindow, &ox, &oy);
    g_seen.sdlOffset = SDL_Point{bx - ox, by - oy};

    switch (g_dismiss) {
    case Dismiss::Return:
        PushKey(window, SDLK_RETURN);
        break;
    case Dismiss::Escape:
        PushKey(window, SDLK_ESCAPE);
        break;
    case Dismiss::ClickOk: {
        RECT button;
        GetWindowRect(GetDlgItem(box, IDOK), &button);
        // The middle of the OK button, taken relative to the box's top left corner and doubled for
        // zoom 2, as the SDL event counts in the box window's magnified pixels.
        const int x = 2 * ((button.left + button.right) / 2 - g_seen.rect.left);
        const int y = 2 * ((button.top + button.bottom) / 2 - g_seen.rect.top);
        PushButton(window, SDL_MOUSEBUTTONDOWN, x, y);
        PushButton(window, SDL_MOUSEBUTTONUP, x, y);
        break;
    }
    }
}

TEST_F(SdlDisplayTest, MessageBoxIsAWindowOfItsOwnCentredOverItsOwnerAndDismissedByOkReturnOrEsc) {
    RegisterTestClasses();
    g_owner = CreateWindowExA(0, kClass, "owner", WS_POPUP | WS_VISIBLE, 100, 50, 400, 300, nullptr,
                              nullptr, nullptr, nullptr);
    Track(g_owner);
    PaintSolid(g_owner, RGB(0, 0, 255));
    Pump();
    for (Dismiss dismiss : {Dismiss::Return, Dismiss::Escape, Dismiss::ClickOk}) {
        SCOPED_TRACE(static_cast<int>(dismiss));
        g_dismiss = dismiss;
        g_seen = BoxSeen{};
        // Set before the box opens, because nothing after MessageBoxA runs until it is dismissed.
        // It belongs to the owner, whose timer keeps firing although the window is disabled.
        SetTimer(g_owner, 1, 300, InspectAndDismissBox);
        // A box with only an OK button has a single answer, so Escape has to give IDOK too.
        EXPECT_EQ(MessageBoxA(g_owner, "Bad URL format", "Box caption", MB_OK), IDOK);
        ASSERT_TRUE(g_seen.found);
        EXPECT_EQ(g_seen.title, "Box caption");
        EXPECT_FALSE(g_seen.ownerEnabled);
        EXPECT_GT(g_seen.textPixels, 20);
        const RECT& r = g_seen.rect;
        // The owner spans 100 to 500 across and 50 to 350 down, so its centre is (300, 200).
        EXPECT_EQ((r.left + r.right) / 2, 300);
        EXPECT_EQ((r.top + r.bottom) / 2, 200);
        // The distance between the two windows on the real screen must be magnified like their
        // contents, or the box would not sit centred over its owner.
        EXPECT_EQ(g_seen.sdlOffset.x, 2 * (r.left - 100));
        EXPECT_EQ(g_seen.sdlOffset.y, 2 * (r.top - 50));
        EXPECT_TRUE(IsWindowEnabled(g_owner));
        // Lets the display catch up with the destroyed box. The next round looks for a window by
        // the same title, so the old one must be gone.
        Pump();
        EXPECT_EQ(FindSdlWindow("Box caption"), nullptr);
    }
}

} // namespace
