/*
 * Turns raw key events into key messages and keeps the key-state table and the focus window, both
 * shared through Ws() under its lock. ConvertKeyInput updates the table first, then posts to the
 * focus window, or to the active one when nothing has the focus. TranslateMessage later reads the
 * same table to find the typed character. SetFocus sends its focus messages after releasing the
 * lock, while MoveFocusLocked, used when activation changes, posts them with the lock held.
 */
#include "platform/win/keyboard.h"

#include "platform/win/key_input.h"
#include "platform/win/key_names.h"
#include "platform/win/message_queue.h"
#include "platform/win/raw_input.h"
#include "platform/win/thread_queue.h"
#include "platform/win/window_tree.h"

namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

bool IsDown(UINT vk) {
    return (Ws().keys[vk & 0xFF] & kDown) != 0;
}

// Messages name the modifier pair; the state keeps each side.
UINT PairOf(UINT vk) {
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return vk;
    }
}

// A key given as the pair is the left one.
UINT SideOf(UINT vk) {
    switch (vk) {
    case VK_SHIFT:
        return VK_LSHIFT;
    case VK_CONTROL:
        return VK_LCONTROL;
    case VK_MENU:
        return VK_LMENU;
    default:
        return vk;
    }
}

bool IsExtendedKey(UINT vk) {
    switch (vk) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_DIVIDE:
    case VK_RCONTROL:
    case VK_RMENU:
        return true;
    default:
        return false;
    }
}

// Only a change from up to down flips the toggle bit, so auto-repeat does not switch Caps Lock
// back and forth. From 0x00 a press gives 0x81, the release 0x01, the next press 0x80 and its
// release 0x00.
void SetKey(UINT vk, bool down) {
    BYTE& state = Ws().keys[vk];
    if (down && !(state & kDown))
        state ^= kToggled;
    state = down ? (state | kDown) : (state & ~kDown);
}

// Works the pair out from both sides, so letting go of one Shift while the other is held keeps
// VK_SHIFT down. It must run after SetKey has stored the side.
void UpdatePair(UINT side) {
    const UINT pair = PairOf(side);
    if (pair == side)
        return;
    bool down = false;
    switch (pair) {
    case VK_SHIFT:
        down = IsDown(VK_LSHIFT) || IsDown(VK_RSHIFT);
        break;
    case VK_CONTROL:
        down = IsDown(VK_LCONTROL) || IsDown(VK_RCONTROL);
        break;
    default:
        down = IsDown(VK_LMENU) || IsDown(VK_RMENU);
        break;
    }
    SetKey(pair, down);
}

// Clears only the down bits; Caps Lock and the other toggles survive.
void LetGoOfKeys() {
    for (BYTE& state : Ws().keys)
        state &= ~kDown;
}

void MoveFocusLocked(HWND to) {
    WindowSystem& ws = Ws();
    const HWND from = Lookup(ws.focus) != nullptr ? ws.focus : nullptr;
    ws.focus = to;
    if (from == to)
        return;
    if (from != nullptr)
        PostLocked(from, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0);
    if (to != nullptr)
        PostLocked(to, WM_SETFOCUS, reinterpret_cast<WPARAM>(from), 0);
}

UINT ModifiersDown() {
    return (IsDown(VK_SHIFT) ? MOD_SHIFT : 0) | (IsDown(VK_CONTROL) ? MOD_CONTROL : 0) |
           (IsDown(VK_MENU) ? MOD_ALT : 0);
}

} // namespace

void ConvertKeyInput(const RawInput& input) {
    WindowSystem& ws = Ws();
    if (input.key == 0 || input.key > 0xFF)
        return;
    const UINT side = SideOf(input.key);
    const UINT vk = PairOf(side);
    const bool down = input.kind == RawInput::KeyDown;
    const bool wasDown = IsDown(side);
    // A release without a recorded press, as can follow LetGoOfKeys, produces no message.
    if (!down && !wasDown)
        return;
    // Alt counts while it is held, and for its own release.
    const bool alt = IsDown(VK_MENU) || (down && vk == VK_MENU);
    // The table changes before the target is looked up, so it follows the keyboard even when no
    // window takes the key. wasDown and alt are read earlier because this overwrites what they
    // depend on.
    SetKey(side, down);
    UpdatePair(side);
    const bool ctrl = IsDown(VK_CONTROL);

    WindowRecord* target = Lookup(ws.focus);
    const bool noFocus = target == nullptr;
    if (noFocus)
        target = Lookup(ws.active);
    if (target == nullptr)
        return;
    // With a focus window, Alt+F4 arrives as WM_SYSKEYDOWN, but Ctrl+Alt+F4 as WM_KEYDOWN.
    const bool system = noFocus || vk == VK_F10 || (alt && !ctrl);
    const UINT message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // Releasing the right Ctrl without Alt gives 1 plus bits 24, 30 and 31, which is 0xC1000001.
    LPARAM data = 1;
    if (input.extended || IsExtendedKey(side))
        data |= KEYDATA_EXTENDED;
    if (alt)
        data |= KEYDATA_ALTDOWN;
    if (wasDown || input.repeat || !down)
        data |= KEYDATA_PREVIOUS;
    if (!down)
        data |= KEYDATA_RELEASE;
    PostLocked(target->handle, message, vk, data);
}

void FocusFollowsActivation() {
    WindowSystem& ws = Ws();
    WindowRecord* active = Lookup(ws.active);
    if (active == nullptr) {
        MoveFocusLocked(nullptr);
        LetGoOfKeys();
        return;
    }
    WindowRecord* focus = Lookup(ws.focus);
    if (focus == nullptr || !IsInTree(focus, active))
        MoveFocusLocked(active->handle);
}

void FocusClickedWindow(WindowRecord* clicked) {
    WindowRecord* top = FrameRoot(clicked);
    if (top->overlay || (top->exStyle & WS_EX_NOACTIVATE))
        return;
    if (Ws().active != top->handle)
        SetActiveLocked(top->handle);
    else
        FocusFollowsActivation();
}

HWND SetFocus(HWND hwnd) {
    HWND previous;
    {
        WsLock lock(Ws().mutex);
        WindowSystem& ws = Ws();
        WindowRecord* w = nullptr;
        if (hwnd != nullptr) {
            w = Lookup(hwnd);
            if (w == nullptr || w->destroying || w->queue != CurrentQueueIfAny())
                return nullptr;
        }
        previous = Lookup(ws.focus) != nullptr ? ws.focus : nullptr;
        // Stored before the activation, so that a FocusFollowsActivation run after it finds the
        // focus inside the active tree and does not move it to the frame.
        ws.focus = hwnd;
        if (w != nullptr && ws.active != FrameRoot(w)->handle && !FrameRoot(w)->overlay)
            SetActiveLocked(FrameRoot(w)->handle);
        if (previous == hwnd)
            return previous;
    }
    if (previous != nullptr)
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd != nullptr)
        SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus() {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(Ws().focus);
    return w != nullptr && w->queue == CurrentQueueIfAny() ? w->handle : nullptr;
}

SHORT GetKeyState(int vk) {
    if (vk <= 0 || vk > 0xFF)
        return 0;
    WsLock lock(Ws().mutex);
    const BYTE state = Ws().keys[vk];
    // The table's 0x80 becomes the sign bit of the SHORT: a held key with its toggle set reads as
    // 0x8001, the same key released as 1.
    return static_cast<SHORT>(((state & kDown) ? 0x8000 : 0) | (state & kToggled));
}

BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr)
        return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
    WsLock lock(Ws().mutex);
    const UINT modifiers = ModifiersDown();
    // Alt is left out, so Alt+A is looked up like A alone; the kind of key message then decides on
    // WM_SYSCHAR.
    const char c = KeyCharacter(static_cast<UINT>(msg->wParam), modifiers & ~MOD_ALT,
                                (Ws().keys[VK_CAPITAL] & kToggled) != 0);
    if (c != 0) {
        const UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
        // At the front of the queue the character comes before key messages already waiting, which
        // keeps the typed order. The unsigned cast stops a character above 0x7F from being
        // sign-extended into a huge wParam.
        PostNextLocked(msg->hwnd, message, static_cast<unsigned char>(c), msg->lParam);
    }
    return TRUE;
}
