/*
 * Turns an SDL key into a virtual key code by a fixed order of tries. Keypad and named keys go by
 * their place on the keyboard, then letters, digits and punctuation by the character the layout
 * gives them, and last letters and digits by place again. The first match wins, so the order
 * decides the result whenever a key fits more than one step.
 */
#include "platform/win/sdl_key_map.h"

#include "platform/win/keyboard.h"

#include <array>

namespace {

struct ScancodeKey {
    SDL_Scancode scancode;
    UINT vk;
};

// The length is written out and has to match the entries. Spare elements would be zero, match
// SDL_SCANCODE_UNKNOWN and return 0 before the character is tried.
constexpr std::array<ScancodeKey, 44> kByPlace{{
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_F1, VK_F1},
    {SDL_SCANCODE_F2, VK_F2},
    {SDL_SCANCODE_F3, VK_F3},
    {SDL_SCANCODE_F4, VK_F4},
    {SDL_SCANCODE_F5, VK_F5},
    {SDL_SCANCODE_F6, VK_F6},
    {SDL_SCANCODE_F7, VK_F7},
    {SDL_SCANCODE_F8, VK_F8},
    {SDL_SCANCODE_F9, VK_F9},
    {SDL_SCANCODE_F10, VK_F10},
    {SDL_SCANCODE_F11, VK_F11},
    {SDL_SCANCODE_F12, VK_F12},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_LCTRL, VK_LCONTROL},
    {SDL_SCANCODE_LSHIFT, VK_LSHIFT},
    {SDL_SCANCODE_LALT, VK_LMENU},
    {SDL_SCANCODE_RCTRL, VK_RCONTROL},
    {SDL_SCANCODE_RSHIFT, VK_RSHIFT},
    {SDL_SCANCODE_RALT, VK_RMENU},
    {SDL_SCANCODE_KP_EQUALS, VK_OEM_PLUS},
}};

struct CharacterKey {
    SDL_Keycode sym;
    UINT vk;
};

// Searched by character, so the key that types a semicolon is VK_OEM_1 wherever the layout puts
// it.
constexpr std::array<CharacterKey, 11> kByCharacter{{
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
}};

} // namespace

// Writes extended before the first return, so it must not be null. It is the only thing that tells
// the keypad's Enter from the main one, as both give VK_RETURN.
UINT VirtualKeyFromSdl(const SDL_Keysym& keysym, bool* extended) {
    // An event that names only its key (one another program made) is placed by the layout.
    const SDL_Scancode place = keysym.scancode != SDL_SCANCODE_UNKNOWN
                                   ? keysym.scancode
                                   : SDL_GetScancodeFromKey(keysym.sym);
    *extended = place == SDL_SCANCODE_KP_ENTER;
    // Keypad 1-9 are one run of places; 0 comes after them.
    if (place >= SDL_SCANCODE_KP_1 && place <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD1 + static_cast<UINT>(place - SDL_SCANCODE_KP_1);
    for (const ScancodeKey& key : kByPlace) {
        if (key.scancode == place)
            return key.vk;
    }
    // Letter codes are the capital's character value: SDLK_c is 2 past SDLK_a, which gives 'C'. A
    // key in the Q place that types a is therefore 'A'.
    const SDL_Keycode sym = keysym.sym;
    if (sym >= SDLK_a && sym <= SDLK_z)
        return 'A' + static_cast<UINT>(sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return '0' + static_cast<UINT>(sym - SDLK_0);
    // Comes before the fallback by place, so a number-row key that types a minus is VK_OEM_MINUS,
    // not a digit.
    for (const CharacterKey& key : kByCharacter) {
        if (key.sym == sym)
            return key.vk;
    }
    // A layout whose keys type no Latin letter still has the keys: name them by their place.
    if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z)
        return 'A' + static_cast<UINT>(place - SDL_SCANCODE_A);
    // Scancodes run from 1 to 9 with 0 after them, so 0 needs its own test; the 3 key gives '1' +
    // 2, which is '3'.
    if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_9)
        return '1' + static_cast<UINT>(place - SDL_SCANCODE_1);
    if (place == SDL_SCANCODE_0)
        return '0';
    // Zero means no match, and SdlDisplay::Translate queues no input for it.
    return 0;
}
