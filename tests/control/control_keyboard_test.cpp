// The PC keyboard on the panel: every default binding against a click on the same button, at a
// loopback DVR that keeps the bytes of each request; auto-repeat, buttons that take no key, the
// focus going while a key is held, and the mouse and the keyboard not holding buttons at once.
#include "tests/control/control_fixture.h"

#include "command/button_event.h"
#include "command/key_code_table.h"
#include "command/keyboard_binding_table.h"
#include "command/keyboard_map.h"
#include "panel/panel_event.h"
#include "platform/reg/registry.h"
#include "platform/win/display.h"
#include "platform/win/keyboard.h"
#include "tests/support/scripted_peer.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace ctltest {
namespace {

const char* const kPage = "http://127.0.0.9/index.html";
const char* const kReply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK";

// The panel events the view posts to the control window, seen in front of the control's own
// procedure.
struct EventWatch {
    static inline WNDPROC previous = nullptr;
    static inline std::vector<std::pair<UINT, int>> events;
    static LRESULT Procedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_PANEL_EVENT)
            events.emplace_back(static_cast<UINT>(wParam), static_cast<int>(lParam));
        return CallWindowProcA(previous, hWnd, message, wParam, lParam);
    }
};

// What one press and release of a button left behind.
struct Outcome {
    std::vector<std::pair<UINT, int>> events;
    DWORD pressedFace = 0;
    DWORD afterFace = 0;
    std::vector<std::string> requests;
    std::vector<std::string> viewerCalls;
};

class ControlKeyboardTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        EventWatch::events.clear();
    }
    void TearDown() override {
        if (m_control) {
            m_control->Deactivate();
            m_control.reset();
        }
        ControlTest::TearDown();
    }

    void Embed() {
        RecordingBag params = LoopbackDvrParams(m_peer.port());
        m_control = std::make_unique<EmbeddedControl>(kPage);
        ASSERT_EQ(m_control->Embed(params, m_frame.m_hWnd), S_OK);
        EventWatch::previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            m_control->Window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EventWatch::Procedure)));
        // The container hands the control the keyboard, as a browser does.
        SetFocus(m_control->Window());
        Pump();
    }

    HWND Button(UINT id) const {
        if (HWND hWnd = m_control->PanelChild(static_cast<int>(id)))
            return hWnd;
        return GetDlgItem(m_control->PanelChild(ID_PANEL_NAV_PANEL), static_cast<int>(id));
    }
    bool PadShows() const {
        return IsWindowVisible(m_control->PanelChild(ID_PANEL_NAV_PANEL)) != FALSE;
    }

    // The button's pixels folded into one number: equal faces, equal numbers.
    static DWORD Face(HWND hWnd) {
        RECT client{};
        GetClientRect(hWnd, &client);
        DWORD sum = 2166136261u;
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x)
                sum = (sum ^ Pixel(hWnd, x, y)) * 16777619u;
        }
        return sum;
    }

    // The key requests that arrived since the last call, waiting for the one the button sends.
    // The viewer's own connections for its pictures come to the same address and are passed by.
    std::vector<std::string> NewRequests(UINT id) {
        const KeyCode* code = KeyCodeFind(id);
        const size_t expected = code != nullptr && code->iKeyValue != kNoKeyValue ? 1 : 0;
        std::vector<std::string> requests;
        auto collect = [&] {
            for (; m_seen < m_peer.connections(); ++m_seen) {
                const std::string start = m_peer.received_so_far(m_seen);
                if (start.rfind("GET /video", 0) == 0)
                    continue;
                if (start.empty())
                    break; // its request is still on the way: look again
                requests.push_back(m_peer.received(m_seen).value_or("<not ended>"));
            }
            return requests.size() >= expected;
        };
        PumpUntil(collect);
        PumpFor(30);
        collect();
        return requests;
    }
    size_t KeyRequests() { return NewRequests(0).size(); }

    void StartCase() {
        EventWatch::events.clear();
        m_viewerLines = ViewerLog().size();
    }
    Outcome FinishCase(UINT id, Outcome outcome) {
        outcome.events = EventWatch::events;
        outcome.requests = NewRequests(id);
        const std::vector<std::string> log = ViewerLog();
        outcome.viewerCalls.assign(log.begin() + static_cast<long>(m_viewerLines), log.end());
        return outcome;
    }

    Outcome ClickOn(UINT id) {
        StartCase();
        Outcome outcome;
        const HWND hWnd = Button(id);
        // A second click on the same button this soon would be a double click; one on the
        // clock in between keeps each click a click.
        const HWND clock = m_control->PanelChild(ID_PANEL_CLOCK);
        Press(clock, 1, 1);
        Release(clock, 1, 1);
        RECT client{};
        GetClientRect(hWnd, &client);
        MoveTo(hWnd, client.right / 2, client.bottom / 2);
        Press(hWnd, client.right / 2, client.bottom / 2);
        outcome.pressedFace = Face(hWnd);
        Release(hWnd, client.right / 2, client.bottom / 2);
        // The pointer goes, so that the face after is the one a key leaves too.
        MoveTo(m_control->PanelChild(ID_PANEL_CLOCK), 1, 1);
        outcome.afterFace = Face(hWnd);
        return FinishCase(id, outcome);
    }

    Outcome KeyFor(const KeyboardBinding& binding) {
        StartCase();
        Outcome outcome;
        Chord(binding, true);
        Pump();
        outcome.pressedFace = Face(Button(binding.uButtonId));
        Chord(binding, false);
        Pump();
        outcome.afterFace = Face(Button(binding.uButtonId));
        return FinishCase(binding.uButtonId, outcome);
    }

    static void Chord(const KeyboardBinding& binding, bool down) {
        const UINT modifiers[] = {VK_CONTROL, VK_MENU, VK_SHIFT};
        const UINT flags[] = {MOD_CONTROL, MOD_ALT, MOD_SHIFT};
        if (down) {
            for (int i = 0; i < 3; ++i) {
                if (binding.uModifiers & flags[i])
                    DisplayKeyDown(modifiers[i]);
            }
            DisplayKeyDown(binding.uVirtualKey);
        } else {
            DisplayKeyUp(binding.uVirtualKey);
            for (int i = 2; i >= 0; --i) {
                if (binding.uModifiers & flags[i])
                    DisplayKeyUp(modifiers[i]);
            }
        }
    }
    static void Tap(UINT vk) {
        DisplayKeyDown(vk);
        DisplayKeyUp(vk);
        Pump();
    }

    void OpenPad() {
        if (PadShows())
            return;
        Tap(VK_F3);
        NewRequests(ID_PANEL_DVR_SEARCH);
        ASSERT_TRUE(PadShows());
    }

    void SetBinding(const char* name, const char* keys) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, KEYBOARD_REGISTRY_KEY, 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(keys),
                       static_cast<DWORD>(std::strlen(keys) + 1));
        RegCloseKey(key);
    }

    nalvtest::ScriptedPeer m_peer{nalvtest::PeerScript::Reply(kReply)};
    std::unique_ptr<EmbeddedControl> m_control;
    size_t m_seen = 0;
    size_t m_viewerLines = 0;
};

TEST_F(ControlKeyboardTest, EveryDefaultKeyDoesWhatAClickOnItsButtonDoes) {
    Embed();
    for (const KeyboardBinding& binding : g_keyboardBindingTable) {
        if (binding.uButtonId == KEYBOARD_SHEET_ID)
            continue;
        char chord[32] = "";
        FormatKeyChord(binding.uVirtualKey, binding.uModifiers, chord, sizeof chord);
        SCOPED_TRACE(std::string(chord) + " -> " + PanelKeyOf(binding.uButtonId)->pszName);
        const bool onPad = binding.uButtonId >= ID_NAV_CLOSE && binding.uButtonId <= ID_NAV_ENTER;
        if (onPad)
            OpenPad();
        const Outcome click = ClickOn(binding.uButtonId);
        if (onPad)
            OpenPad(); // Close hid it
        const Outcome key = KeyFor(binding);

        ASSERT_EQ(click.events.size(), 2u);
        EXPECT_EQ(key.events, click.events);
        EXPECT_NE(click.pressedFace, click.afterFace) << "the press shows";
        EXPECT_EQ(key.pressedFace, click.pressedFace);
        EXPECT_EQ(key.afterFace, click.afterFace);
        EXPECT_EQ(key.requests, click.requests);
        EXPECT_EQ(key.viewerCalls, click.viewerCalls);
    }
}

TEST_F(ControlKeyboardTest, AHeldKeyRepeatsButSendsOneRequest) {
    Embed();
    for (int i = 0; i < 5; ++i)
        DisplayKeyDown('2');
    Pump();
    DisplayKeyUp('2');
    Pump();
    const std::vector<std::string> requests = NewRequests(ID_PANEL_CAMERA2);
    EXPECT_EQ(EventWatch::events,
              (std::vector<std::pair<UINT, int>>{{ID_PANEL_CAMERA2, kButtonPressed},
                                                 {ID_PANEL_CAMERA2, kButtonReleased}}));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find("0xa2"), std::string::npos) << requests[0];
}

TEST_F(ControlKeyboardTest, ButtonsThatTakeNoClickTakeNoKey) {
    // Camera 9 is shown but disabled, DVR Back is hidden; the pad's keys wait for DVR Search.
    SetBinding("Camera 9", "9");
    SetBinding("DVR Back", "B");
    Embed();
    const HWND camera9 = Button(ID_PANEL_CAMERA9);
    const DWORD before = Face(camera9);
    for (UINT vk : {UINT('9'), UINT('B'), VK_UP, VK_RETURN, VK_ESCAPE}) {
        DisplayKeyDown(vk);
        Pump();
        EXPECT_EQ(Face(camera9), before);
        DisplayKeyUp(vk);
        Pump();
    }
    PumpFor(100);
    EXPECT_TRUE(EventWatch::events.empty());
    EXPECT_EQ(KeyRequests(), 0u);
    EXPECT_FALSE(PadShows());
}

TEST_F(ControlKeyboardTest, TheFocusLeavingWhileAKeyHoldsAButtonLetsItGoSilently) {
    Embed();
    const HWND stop = Button(ID_PANEL_DVR_STOP);
    const DWORD normal = Face(stop);
    DisplayKeyDown('S');
    Pump();
    EXPECT_NE(Face(stop), normal);
    DisplaySetFocus(nullptr); // another application comes to the front
    Pump();
    EXPECT_EQ(Face(stop), normal);
    DisplayKeyUp('S');
    Pump();
    PumpFor(100);
    EXPECT_EQ(EventWatch::events,
              (std::vector<std::pair<UINT, int>>{{ID_PANEL_DVR_STOP, kButtonPressed}}));
    EXPECT_EQ(KeyRequests(), 0u);

    // Back in front, the panel has the keys again.
    DisplaySetFocus(m_frame.m_hWnd);
    Pump();
    SetFocus(m_control->Window());
    Tap('S');
    EXPECT_EQ(NewRequests(ID_PANEL_DVR_STOP).size(), 1u);
}

TEST_F(ControlKeyboardTest, MouseAndKeyboardNeverHoldButtonsAtOnce) {
    Embed();
    const HWND camera1 = Button(ID_PANEL_CAMERA1);
    const HWND camera2 = Button(ID_PANEL_CAMERA2);
    // A key holds Camera 1: a click on Camera 2 does nothing, and the key's release still sends.
    DisplayKeyDown('1');
    Pump();
    Click(camera2);
    DisplayKeyUp('1');
    Pump();
    EXPECT_EQ(NewRequests(ID_PANEL_CAMERA1).size(), 1u);
    EXPECT_EQ(EventWatch::events,
              (std::vector<std::pair<UINT, int>>{{ID_PANEL_CAMERA1, kButtonPressed},
                                                 {ID_PANEL_CAMERA1, kButtonReleased}}));

    // The mouse holds Camera 1: the key for Camera 2 does nothing.
    EventWatch::events.clear();
    RECT client{};
    GetClientRect(camera1, &client);
    MoveTo(camera1, client.right / 2, client.bottom / 2);
    Press(camera1, client.right / 2, client.bottom / 2);
    Tap('2');
    Release(camera1, client.right / 2, client.bottom / 2);
    EXPECT_EQ(NewRequests(ID_PANEL_CAMERA1).size(), 1u);
    EXPECT_EQ(EventWatch::events,
              (std::vector<std::pair<UINT, int>>{{ID_PANEL_CAMERA1, kButtonPressed},
                                                 {ID_PANEL_CAMERA1, kButtonReleased}}));
}

TEST_F(ControlKeyboardTest, KeysCountOnlyWhileTheControlHasTheFocus) {
    Embed();
    SetFocus(m_frame.m_hWnd);
    Tap('3');
    PumpFor(100);
    EXPECT_TRUE(EventWatch::events.empty());
    // A click on the panel gives it the keyboard.
    Click(Button(ID_PANEL_CAMERA4));
    EXPECT_EQ(GetFocus(), m_control->Window());
    NewRequests(ID_PANEL_CAMERA4);
    EventWatch::events.clear();
    Tap('3');
    EXPECT_EQ(NewRequests(ID_PANEL_CAMERA3).size(), 1u);
}

TEST_F(ControlKeyboardTest, TheSheetListsTheMapInForceAndNeverTakesThePanelsKeys) {
    SetBinding("Camera 1", "Z");
    Embed();
    EXPECT_EQ(FindWindowA(nullptr, "NALVWEB keys"), nullptr);
    Tap(VK_F1);
    const HWND sheet = FindWindowA(nullptr, "NALVWEB keys");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(IsWindowVisible(sheet));
    EXPECT_NE(GetWindowLongPtrA(sheet, GWL_EXSTYLE) & WS_EX_NOACTIVATE, 0);
    EXPECT_EQ(GetFocus(), m_control->Window());
    // Drawn with text: far more than its background shows.
    const DWORD background = Pixel(sheet, 2, 60);
    int inked = 0;
    RECT client{};
    GetClientRect(sheet, &client);
    for (int y = 40; y < client.bottom; y += 2) {
        for (int x = 0; x < client.right; x += 2)
            inked += Pixel(sheet, x, y) != background;
    }
    EXPECT_GT(inked, 300);

    // The panel keeps its keys: the rebound camera key works, a click on the sheet changes
    // nothing, and Esc closes the sheet without reaching the pad.
    Tap('Z');
    EXPECT_EQ(NewRequests(ID_PANEL_CAMERA1).size(), 1u);
    Press(sheet, 20, 20);
    Release(sheet, 20, 20);
    EXPECT_EQ(GetFocus(), m_control->Window());
    OpenPad();
    EventWatch::events.clear();
    Tap(VK_ESCAPE);
    EXPECT_EQ(FindWindowA(nullptr, "NALVWEB keys"), nullptr);
    EXPECT_TRUE(PadShows());
    EXPECT_TRUE(EventWatch::events.empty());
    // "?" opens it again and F1 closes it.
    DisplayKeyDown(VK_SHIFT);
    Tap(VK_OEM_2);
    DisplayKeyUp(VK_SHIFT);
    Pump();
    EXPECT_NE(FindWindowA(nullptr, "NALVWEB keys"), nullptr);
    Tap(VK_F1);
    EXPECT_EQ(FindWindowA(nullptr, "NALVWEB keys"), nullptr);
    EXPECT_TRUE(EventWatch::events.empty());
}

} // namespace
} // namespace ctltest
