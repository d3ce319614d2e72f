// Keyboard input: the key and focus messages, the virtual-key codes, the keyboard focus and the
// state of each key as the display thread last turned key events into messages.
#pragma once

#include "platform/win/messages.h"

using SHORT = int16_t;

constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;

// Virtual-key codes. The digits and letters are their own upper-case characters, '0'-'9' and
// 'A'-'Z'.
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_NUMPAD1 = 0x61;
constexpr UINT VK_NUMPAD2 = 0x62;
constexpr UINT VK_NUMPAD3 = 0x63;
constexpr UINT VK_NUMPAD4 = 0x64;
constexpr UINT VK_NUMPAD5 = 0x65;
constexpr UINT VK_NUMPAD6 = 0x66;
constexpr UINT VK_NUMPAD7 = 0x67;
constexpr UINT VK_NUMPAD8 = 0x68;
constexpr UINT VK_NUMPAD9 = 0x69;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F3 = 0x72;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F5 = 0x74;
constexpr UINT VK_F6 = 0x75;
constexpr UINT VK_F7 = 0x76;
constexpr UINT VK_F8 = 0x77;
constexpr UINT VK_F9 = 0x78;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F11 = 0x7A;
constexpr UINT VK_F12 = 0x7B;
constexpr UINT VK_NUMLOCK = 0x90;
// The left and right modifier keys. Messages name the pair (VK_SHIFT, VK_CONTROL, VK_MENU);
// GetKeyState answers for either.
constexpr UINT VK_LSHIFT = 0xA0;
constexpr UINT VK_RSHIFT = 0xA1;
constexpr UINT VK_LCONTROL = 0xA2;
constexpr UINT VK_RCONTROL = 0xA3;
constexpr UINT VK_LMENU = 0xA4;
constexpr UINT VK_RMENU = 0xA5;
// The punctuation keys, named by their US-layout characters.
constexpr UINT VK_OEM_1 = 0xBA;      // ; :
constexpr UINT VK_OEM_PLUS = 0xBB;   // = +
constexpr UINT VK_OEM_COMMA = 0xBC;  // , <
constexpr UINT VK_OEM_MINUS = 0xBD;  // - _
constexpr UINT VK_OEM_PERIOD = 0xBE; // . >
constexpr UINT VK_OEM_2 = 0xBF;      // / ?
constexpr UINT VK_OEM_3 = 0xC0;      // ` ~
constexpr UINT VK_OEM_4 = 0xDB;      // [ {
constexpr UINT VK_OEM_5 = 0xDC;      // \ |
constexpr UINT VK_OEM_6 = 0xDD;      // ] }
constexpr UINT VK_OEM_7 = 0xDE;      // ' "

// The lParam of the key messages: the repeat count in bits 0-15 (always 1 here: every event is
// a message of its own), bit 24 for the extended keys (arrows, the block above them, keypad
// Enter and /, the right Ctrl and Alt), bit 29 while Alt is down, bit 30 when the key was down
// before the message (set on auto-repeat and on every release), bit 31 on a release.
constexpr LPARAM KEYDATA_REPEAT_MASK = 0xFFFF;
constexpr LPARAM KEYDATA_EXTENDED = LPARAM(1) << 24;
constexpr LPARAM KEYDATA_ALTDOWN = LPARAM(1) << 29;
constexpr LPARAM KEYDATA_PREVIOUS = LPARAM(1) << 30;
constexpr LPARAM KEYDATA_RELEASE = LPARAM(1) << 31;

// Gives the keyboard focus to the window, which must belong to the calling thread: WM_KILLFOCUS
// goes to the window that had it (wParam: the new one), WM_SETFOCUS to the window (wParam: the
// old one), and the window's top-level window becomes the active one. Null takes the focus
// away from every window. Returns the window that had the focus, or null (also when the window
// does not exist or belongs to another thread; the focus then stays where it is).
HWND SetFocus(HWND hwnd);

// The window of the calling thread that has the keyboard focus, or null.
HWND GetFocus();

// The key's state: the high bit (a negative result) while it is down, the low bit toggled by
// each press (Caps Lock's light). VK_SHIFT, VK_CONTROL and VK_MENU answer for either side.
SHORT GetKeyState(int vk);
