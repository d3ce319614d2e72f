/*
 * Presses keys on the display's side and checks the messages, key states and focus that follow,
 * then checks how key chords are read from text and written back. Key events go in through the
 * Display functions and reach a window only when the queue is pumped, so a test pumps before it
 * looks at the log or the key state. Keys follow the focus window, and fall back to the active
 * window as system keys when there is no focus. A key left down would affect whatever comes next,
 * so tests release what they hold. The chord tests at the end need no window at all.
 */
#include "win_test_support.h"

#include "platform/win/key_names.h"
#include "platform/win/keyboard.h"

using namespace wintest;

namespace {

// Focus messages are counted along with key messages so that one list can show their order. A test
// that moves the focus during its setup has to clear the log before comparing.
bool IsKeyboardMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP || message == WM_CHAR || message == WM_SYSCHAR ||
           message == WM_SETFOCUS || message == WM_KILLFOCUS;
}

class Keyboard : public WinTest {
protected:
    std::vector<Logged> Keys(HWND hwnd) { return LoggedOf(hwnd, IsKeyboardMessage); }
    std::vector<UINT> KeyMessages(HWND hwnd) { return MessagesIn(Keys(hwnd)); }
    // One Pump serves both events, and also delivers anything put in before the call, such as a
    // modifier pressed just ahead of it.
    static void Tap(UINT vk) {
        DisplayKeyDown(vk);
        DisplayKeyUp(vk);
        Pump();
    }
};

TEST_F(Keyboard, KeysGoToTheFocusWindowWithTheirStateBits) {
    HWND top = Top(0, 0, 100, 100);
    HWND child = MakeChild(top, 0, 0, 50, 50);
    EXPECT_EQ(GetFocus(), top); // shown and activated, the top-level window took the focus
    // Done before the log is cleared, as the focus change would otherwise be the first entry in
    // the list.
    SetFocus(child);
    Log().clear();
    DisplayKeyDown(VK_LEFT);
    DisplayKeyDown(VK_LEFT); // auto-repeat
    DisplayKeyUp(VK_LEFT);
    Pump();
    const std::vector<Logged> keys = Keys(child);
    ASSERT_EQ(keys.size(), 3u);
    // The previous flag tells whether the key was already down before this message: false for the
    // first press, true for the repeat and for the release.
    struct Expected {
        UINT message;
        bool previous;
        bool release;
    };
    const Expected expected[] = {
        {WM_KEYDOWN, false, false}, {WM_KEYDOWN, true, false}, {WM_KEYUP, true, true}};
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(keys[i].message, expected[i].message);
        EXPECT_EQ(keys[i].wParam, VK_LEFT);
        // A repeat arrives as a message of its own with a count of 1; the two presses are not
        // merged into one message with a count of 2.
        EXPECT_EQ(keys[i].lParam & KEYDATA_REPEAT_MASK, 1);
        EXPECT_NE(keys[i].lParam & KEYDATA_EXTENDED, 0); // an arrow is an extended key
        EXPECT_EQ((keys[i].lParam & KEYDATA_PREVIOUS) != 0, expected[i].previous);
        EXPECT_EQ((keys[i].lParam & KEYDATA_RELEASE) != 0, expected[i].release);
        EXPECT_EQ(keys[i].lParam & KEYDATA_ALTDOWN, 0);
    }
    EXPECT_TRUE(KeyMessages(top).empty());
}

TEST_F(Keyboard, ModifierStateIsReadDuringTheMessageAndAltMakesSystemKeys) {
    HWND top = Top(0, 0, 100, 100);
    std::vector<SHORT> ctrlDuringS;
    // Reads the state from inside the handler, where a shortcut would look at it. By the time Pump
    // returns, later events may have changed it.
    Handlers()[top] = [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
        if (message == WM_KEYDOWN && wParam == 'S')
            ctrlDuringS.push_back(GetKeyState(VK_CONTROL));
        return false;
    };
    Log().clear();
    DisplayKeyDown(VK_RCONTROL);
    Tap('S');
    // GetKeyState sets the top bit of a SHORT while a key is down, so a held key reads as
    // negative. The right key counts for VK_CONTROL as well, but not for VK_LCONTROL.
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetKeyState(VK_RCONTROL), 0);
    EXPECT_GE(GetKeyState(VK_LCONTROL), 0);
    DisplayKeyUp(VK_RCONTROL);
    Pump();
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    ASSERT_EQ(ctrlDuringS.size(), 1u);
    EXPECT_LT(ctrlDuringS[0], 0);
    const auto keys = Keys(top);
    ASSERT_GE(keys.size(), 1u);
    EXPECT_EQ(keys[0].wParam, VK_CONTROL); // messages name the pair, not the side
    // With the side gone from wParam, the extended bit is what still tells the right Ctrl from the
    // left.
    EXPECT_NE(keys[0].lParam & KEYDATA_EXTENDED, 0);

    Log().clear();
    DisplayKeyDown(VK_MENU);
    Tap(VK_F4);
    DisplayKeyUp(VK_MENU);
    Tap(VK_F10);
    // In order: Alt down, F4 down, F4 up, Alt up, F10 down, F10 up. Alt's own two messages are
    // system keys, and F10 is one without Alt being held.
    EXPECT_EQ(KeyMessages(top), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP,
                                                   WM_SYSKEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP}));
    // The Alt bit is set on the first four messages, Alt's own release included, and clear on the
    // two for F10.
    for (const Logged& l : Keys(top))
        EXPECT_EQ((l.lParam & KEYDATA_ALTDOWN) != 0, l.wParam != VK_F10) << l.wParam;
}

TEST_F(Keyboard, CapsLockToggles) {
    Top(0, 0, 100, 100);
    // The low bit is the toggle. It may be on already when the test starts, so results are
    // compared with this value rather than with zero, and the second tap puts it back.
    const SHORT before = GetKeyState(VK_CAPITAL) & 1;
    Tap(VK_CAPITAL);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, before ^ 1);
    Tap(VK_CAPITAL);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, before);
}

TEST_F(Keyboard, TranslateMessagePostsTheCharacterRightAfterItsKey) {
    HWND top = Top(0, 0, 100, 100);
    struct Case {
        std::vector<UINT> held;
        UINT vk;
        UINT message; // 0: no character
        char character;
    };
    // Ctrl with a letter gives a control character: 'S' is 0x53, and keeping its low five bits
    // leaves 0x13. Alt leaves the character as it is but turns the message into WM_SYSCHAR.
    const Case cases[] = {
        {{}, 'A', WM_CHAR, 'a'},
        {{VK_SHIFT}, 'A', WM_CHAR, 'A'},
        {{VK_SHIFT}, VK_OEM_2, WM_CHAR, '?'},
        {{}, VK_OEM_2, WM_CHAR, '/'},
        {{}, VK_RETURN, WM_CHAR, '\r'},
        {{}, VK_NUMPAD7, WM_CHAR, '7'},
        {{VK_CONTROL}, 'S', WM_CHAR, 0x13},
        {{VK_MENU}, 'X', WM_SYSCHAR, 'x'},
        {{}, VK_LEFT, 0, 0},
        {{}, VK_F1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        for (UINT vk : c.held)
            DisplayKeyDown(vk);
        Pump();
        // Drops the messages of the held modifiers and of the previous case's releases, so the
        // list starts with the key under test.
        Log().clear();
        DisplayKeyDown(c.vk);
        Pump();
        const auto keys = Keys(top);
        if (c.message == 0) {
            EXPECT_EQ(keys.size(), 1u);
        } else {
            // Exactly two entries, the press and then its character. The release has not been put
            // in yet, so it cannot come between them.
            ASSERT_EQ(keys.size(), 2u);
            EXPECT_EQ(keys[1].message, c.message);
            EXPECT_EQ(keys[1].wParam, static_cast<unsigned char>(c.character));
        }
        // Without these releases a Shift or Alt from one case would change the character in the
        // next.
        DisplayKeyUp(c.vk);
        for (UINT vk : c.held)
            DisplayKeyUp(vk);
        Pump();
    }
    // TranslateMessage answers whether it was given a key message, not whether a character came of
    // it: a release gives TRUE, a paint message FALSE.
    MSG up{top, WM_KEYUP, 'A', 0, 0, {0, 0}};
    EXPECT_TRUE(TranslateMessage(&up));
    MSG other{top, WM_PAINT, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(TranslateMessage(&other));
}

TEST_F(Keyboard, SetFocusTellsBothWindowsAndActivatesTheTopLevelWindow) {
    HWND first = Top(0, 0, 100, 100);
    HWND second = Top(200, 0, 100, 100);
    HWND child = MakeChild(first, 0, 0, 50, 50);
    EXPECT_EQ(GetActiveWindow(), second);
    Log().clear();
    // SetFocus returns the window that had the focus. Second was shown last, so it held both the
    // activation and the focus.
    EXPECT_EQ(SetFocus(child), second);
    EXPECT_EQ(GetFocus(), child);
    EXPECT_EQ(GetActiveWindow(), first);
    ASSERT_EQ(Keys(second).size(), 1u);
    EXPECT_EQ(Keys(second)[0].message, WM_KILLFOCUS);
    // Each focus message names the other window in wParam: the loser is told who gains the focus,
    // and the gainer is told who lost it.
    EXPECT_EQ(Keys(second)[0].wParam, reinterpret_cast<WPARAM>(child));
    ASSERT_EQ(Keys(child).size(), 1u);
    EXPECT_EQ(Keys(child)[0].message, WM_SETFOCUS);
    EXPECT_EQ(Keys(child)[0].wParam, reinterpret_cast<WPARAM>(second));
    EXPECT_TRUE(Keys(first).empty()); // activation left the focus in its tree alone

    Log().clear();
    EXPECT_EQ(SetFocus(child), child); // already there: no messages
    EXPECT_TRUE(Keys(child).empty());
    // Null here means that the handle was refused. The focus has not moved, as the next check
    // shows.
    EXPECT_EQ(SetFocus(reinterpret_cast<HWND>(uintptr_t(0xdead))), nullptr);
    EXPECT_EQ(GetFocus(), child);

    // Giving up the focus returns its last holder and leaves first active, which is why the key
    // below still finds a window.
    EXPECT_EQ(SetFocus(nullptr), child);
    EXPECT_EQ(GetFocus(), nullptr);
    Log().clear();
    Tap('K'); // no focus: the active window gets the key as a system key
    EXPECT_EQ(KeyMessages(first), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP}));
}

TEST_F(Keyboard, AClickGivesItsTopLevelTreeTheFocusUnlessItHasItAlready) {
    HWND first = Top(0, 0, 100, 100);
    HWND firstChild = MakeChild(first, 0, 0, 50, 50);
    HWND second = Top(200, 0, 100, 100);
    HWND tool = Top(400, 0, 100, 100, kClass, 0);
    // This replaces the whole extended style rather than adding one bit to it.
    SetWindowLongPtrA(tool, GWL_EXSTYLE, WS_EX_NOACTIVATE);
    SetFocus(firstChild);
    auto click = [](HWND hwnd) {
        const POINT at = ScreenPoint(hwnd, 10, 10);
        DisplayMouseDown(at);
        DisplayMouseUp(at);
        Pump();
    };
    Log().clear();
    click(second);
    EXPECT_EQ(GetFocus(), second);
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(KeyMessages(firstChild), (std::vector<UINT>{WM_KILLFOCUS}));
    // The focus message comes before the press that caused it.
    const std::vector<UINT> got = MessagesOf(second);
    // front() on an empty vector is undefined, so the test has to stop here if nothing was logged.
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), WM_SETFOCUS);

    SetFocus(firstChild);
    click(first); // the focus is in the clicked tree already: it stays on the child
    EXPECT_EQ(GetFocus(), firstChild);
    click(tool); // a window that never activates leaves the focus where it was
    EXPECT_EQ(GetFocus(), firstChild);
    EXPECT_EQ(GetActiveWindow(), first);
}

TEST_F(Keyboard, ADisplayFocusingAWindowThatNeverActivatesLeavesItWithItsOwner) {
    HWND owner = Top(0, 0, 100, 100);
    // Created without WS_VISIBLE and then shown with SW_SHOWNA, which does not activate, so the
    // owner keeps the activation until the display steps in.
    HWND tool = CreateWindowExA(WS_EX_NOACTIVATE, kClass, "tool", WS_POPUP, 200, 0, 50, 50, owner,
                                nullptr, nullptr, nullptr);
    Track(tool);
    ShowWindow(tool, SW_SHOWNA);
    DisplaySetFocus(tool);
    Pump();
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
}

TEST_F(Keyboard, FocusLeavingTheApplicationLetsGoOfHeldKeysWithoutARelease) {
    HWND top = Top(0, 0, 100, 100);
    DisplayKeyDown(VK_SPACE);
    Pump();
    EXPECT_LT(GetKeyState(VK_SPACE), 0);
    Log().clear();
    DisplaySetFocus(nullptr);
    // The key comes up after the focus has gone. No window hears of it, yet the key must read as
    // up afterwards, or it would seem held for good.
    DisplayKeyUp(VK_SPACE);
    Pump();
    EXPECT_EQ(KeyMessages(top), (std::vector<UINT>{WM_KILLFOCUS}));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_GE(GetKeyState(VK_SPACE), 0);

    Log().clear();
    DisplaySetFocus(top); // back: the focus returns and keys flow again
    Tap(VK_SPACE);
    // The focus message comes first, and Space then goes through a full press, character and
    // release, so nothing of the earlier hold remains.
    EXPECT_EQ(KeyMessages(top), (std::vector<UINT>{WM_SETFOCUS, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
}

TEST_F(Keyboard, AFocusWindowThatGoesAwayTakesTheFocusWithIt) {
    HWND top = Top(0, 0, 100, 100);
    HWND child = MakeChild(top, 0, 0, 50, 50);
    SetFocus(child);
    DestroyWindow(child);
    // The focus is not handed to the parent. Top is still the active window, so the next key
    // reaches it as a system key.
    EXPECT_EQ(GetFocus(), nullptr);
    Log().clear();
    Tap('K');
    EXPECT_EQ(KeyMessages(top), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP}));
}

TEST(KeyNames, ChordsReadAndWriteAsScriptsSpellThem) {
    struct Case {
        const char* text;
        UINT vk;
        UINT modifiers;
        const char* written; // null: as text
    };
    // A shifted symbol is read as its key with Shift, and "Shift+/" is written as "?". Digits go
    // the other way: "!" becomes '1' with Shift and is written "Shift+1". In "Ctrl++" the first
    // plus separates and the second is the key, which brings Shift with it. Modifiers are read in
    // any order and letter case, but written as Ctrl, Alt, Shift.
    const Case cases[] = {
        {"Left", VK_LEFT, 0, nullptr},
        {"Return", VK_RETURN, 0, nullptr},
        {"enter", VK_RETURN, 0, "Return"},
        {"Esc", VK_ESCAPE, 0, nullptr},
        {"F1", VK_F1, 0, nullptr},
        {"f12", VK_F12, 0, "F12"},
        {"1", '1', 0, nullptr},
        {"Num1", VK_NUMPAD1, 0, nullptr},
        {"s", 'S', 0, "S"},
        {"Ctrl+S", 'S', MOD_CONTROL, nullptr},
        {"shift+ctrl+alt+Delete", VK_DELETE, MOD_CONTROL | MOD_ALT | MOD_SHIFT,
         "Ctrl+Alt+Shift+Delete"},
        {"/", VK_OEM_2, 0, nullptr},
        {"?", VK_OEM_2, MOD_SHIFT, nullptr},
        {"Shift+/", VK_OEM_2, MOD_SHIFT, "?"},
        {",", VK_OEM_COMMA, 0, nullptr},
        {"+", VK_OEM_PLUS, MOD_SHIFT, nullptr},
        {"Ctrl++", VK_OEM_PLUS, MOD_CONTROL | MOD_SHIFT, "Ctrl++"},
        {"!", '1', MOD_SHIFT, "Shift+1"},
        {"Space", VK_SPACE, 0, nullptr},
        {"Tab", VK_TAB, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UINT vk = 0, modifiers = 0;
        ASSERT_TRUE(ParseKeyChord(c.text, &vk, &modifiers));
        EXPECT_EQ(vk, c.vk);
        EXPECT_EQ(modifiers, c.modifiers);
        char written[32];
        ASSERT_GT(FormatKeyChord(vk, modifiers, written, sizeof written), 0);
        EXPECT_STREQ(written, c.written != nullptr ? c.written : c.text);
    }
    // Function keys run from F1 to F12 without leading zeros, the Num keys take a single digit,
    // and a name has to match to its end. A modifier needs a known key after it.
    for (const char* bad : {"", "Ctrl+", "F0", "F13", "F01", "Lefty", "Num10", "é", "Ctrl+Foo"}) {
        // Starting from 7 shows that a failed parse leaves vk as it was; zero could not be told
        // from a cleared result.
        UINT vk = 7, modifiers = 7;
        EXPECT_FALSE(ParseKeyChord(bad, &vk, &modifiers)) << bad;
        EXPECT_EQ(vk, 7u);
    }
    // "Ctrl+S" takes seven bytes with its terminator. A buffer that is too small gives 0, not a
    // shortened name.
    char tiny[3];
    EXPECT_EQ(FormatKeyChord('S', MOD_CONTROL, tiny, sizeof tiny), 0);
    EXPECT_EQ(GetVirtualKeyName(0xE8), nullptr);
}

} // namespace
