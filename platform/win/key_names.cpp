/*
 * Maps virtual key codes to names and typed characters, and key chords such as Ctrl+Shift+F5 to
 * text and back. One table serves both directions; letters and function keys are computed from
 * their codes instead, so a lookup tries those rules as well as the table. Parsing and formatting
 * share the convention that a shifted punctuation key is written as the character it types, so
 * formatted chords parse back to the same key and modifiers. The tables are constant and hold no
 * state between calls.
 */
#include "platform/win/key_names.h"

#include <array>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

struct KeyEntry {
    UINT vk;
    const char* name;
    char plain;   // what the key types alone, 0 for nothing
    char shifted; // what it types with Shift
};

// One row a key; the letters and digits follow from their codes.
constexpr std::array<KeyEntry, 57> kKeys{{
    {VK_BACK, "Backspace", '\b', '\b'},
    {VK_TAB, "Tab", '\t', '\t'},
    {VK_RETURN, "Return", '\r', '\r'},
    {VK_SHIFT, "Shift", 0, 0},
    {VK_CONTROL, "Ctrl", 0, 0},
    {VK_MENU, "Alt", 0, 0},
    {VK_PAUSE, "Pause", 0, 0},
    {VK_CAPITAL, "CapsLock", 0, 0},
    {VK_ESCAPE, "Esc", 0x1B, 0x1B},
    {VK_SPACE, "Space", ' ', ' '},
    {VK_PRIOR, "PageUp", 0, 0},
    {VK_NEXT, "PageDown", 0, 0},
    {VK_END, "End", 0, 0},
    {VK_HOME, "Home", 0, 0},
    {VK_LEFT, "Left", 0, 0},
    {VK_UP, "Up", 0, 0},
    {VK_RIGHT, "Right", 0, 0},
    {VK_DOWN, "Down", 0, 0},
    {VK_INSERT, "Insert", 0, 0},
    {VK_DELETE, "Delete", 0, 0},
    {'0', "0", '0', ')'},
    {'1', "1", '1', '!'},
    {'2', "2", '2', '@'},
    {'3', "3", '3', '#'},
    {'4', "4", '4', '$'},
    {'5', "5", '5', '%'},
    {'6', "6", '6', '^'},
    {'7', "7", '7', '&'},
    {'8', "8", '8', '*'},
    {'9', "9", '9', '('},
    {VK_NUMPAD0, "Num0", '0', '0'},
    {VK_NUMPAD1, "Num1", '1', '1'},
    {VK_NUMPAD2, "Num2", '2', '2'},
    {VK_NUMPAD3, "Num3", '3', '3'},
    {VK_NUMPAD4, "Num4", '4', '4'},
    {VK_NUMPAD5, "Num5", '5', '5'},
    {VK_NUMPAD6, "Num6", '6', '6'},
    {VK_NUMPAD7, "Num7", '7', '7'},
    {VK_NUMPAD8, "Num8", '8', '8'},
    {VK_NUMPAD9, "Num9", '9', '9'},
    {VK_MULTIPLY, "Num*", '*', '*'},
    {VK_ADD, "Num+", '+', '+'},
    {VK_SUBTRACT, "Num-", '-', '-'},
    {VK_DECIMAL, "Num.", '.', '.'},
    {VK_DIVIDE, "Num/", '/', '/'},
    {VK_NUMLOCK, "NumLock", 0, 0},
    {VK_OEM_1, ";", ';', ':'},
    {VK_OEM_PLUS, "=", '=', '+'},
    {VK_OEM_COMMA, ",", ',', '<'},
    {VK_OEM_MINUS, "-", '-', '_'},
    {VK_OEM_PERIOD, ".", '.', '>'},
    {VK_OEM_2, "/", '/', '?'},
    {VK_OEM_3, "`", '`', '~'},
    {VK_OEM_4, "[", '[', '{'},
    {VK_OEM_5, "\\", '\\', '|'},
    {VK_OEM_6, "]", ']', '}'},
    {VK_OEM_7, "'", '\'', '"'},
}};

// Other spellings accepted when parsing; formatting takes its names from the key table or the
// computed ones and never yields these.
struct Alias {
    const char* name;
    UINT vk;
};

constexpr std::array<Alias, 8> kAliases{{
    {"Enter", VK_RETURN},
    {"Del", VK_DELETE},
    {"Escape", VK_ESCAPE},
    {"Control", VK_CONTROL},
    {"PgUp", VK_PRIOR},
    {"PgDn", VK_NEXT},
    {"Ins", VK_INSERT},
    {"BackSpace", VK_BACK},
}};

struct Modifier {
    const char* prefix;
    UINT flag;
};

// Both spellings of Ctrl set the same flag. Each prefix includes its plus sign, so the text after
// it starts directly with the next prefix or the key.
constexpr std::array<Modifier, 4> kModifiers{{
    {"Ctrl+", MOD_CONTROL},
    {"Control+", MOD_CONTROL},
    {"Alt+", MOD_ALT},
    {"Shift+", MOD_SHIFT},
}};

// Null for codes without a row, which includes the letters and function keys.
const KeyEntry* EntryOf(UINT vk) {
    for (const KeyEntry& entry : kKeys) {
        if (entry.vk == vk)
            return &entry;
    }
    return nullptr;
}

// The function keys and letters are not in the table: their names follow from their codes.
std::string GeneratedName(UINT vk) {
    if (vk >= 'A' && vk <= 'Z')
        return std::string(1, static_cast<char>(vk));
    if (vk >= VK_F1 && vk <= VK_F12) {
        // Appended, not `"F" + ...`, which GCC 12 takes for an overlapping copy when optimised.
        std::string name(1, 'F');
        name += std::to_string(vk - VK_F1 + 1);
        return name;
    }
    return {};
}

// Returns 0 when nothing matches. Letters come first, so a lone "F" is the letter and not an
// incomplete function key.
UINT KeyByName(const char* name) {
    const size_t length = std::strlen(name);
    if (length == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')))
        return static_cast<UINT>(name[0] & ~0x20);
    if (length >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        // A non-digit sets 99, which ends the loop and fails the range check, as does a number
        // that grows past 12: "F12" gives 1, then 12; "F123" reaches 123. Stopping there also
        // keeps long digit strings from overflowing. "F01" is refused by the test for a leading
        // zero.
        int number = 0;
        for (size_t i = 1; i < length && number <= 12; ++i)
            number = name[i] >= '0' && name[i] <= '9' ? number * 10 + (name[i] - '0') : 99;
        if (name[1] != '0' && number >= 1 && number <= 12)
            return VK_F1 + static_cast<UINT>(number - 1);
    }
    for (const KeyEntry& entry : kKeys) {
        if (strcasecmp(entry.name, name) == 0)
            return entry.vk;
    }
    for (const Alias& alias : kAliases) {
        if (strcasecmp(alias.name, name) == 0)
            return alias.vk;
    }
    return 0;
}

// The digit or punctuation key that types the character with Shift: "?" is Shift+/.
UINT KeyByShiftedCharacter(const char* name) {
    if (std::strlen(name) != 1)
        return 0;
    for (const KeyEntry& entry : kKeys) {
        // Leaves out the numeric keypad, whose rows list the same character with and without
        // Shift. Without this "+" would find the keypad's plus, which comes earlier in the table,
        // instead of Shift and the = key.
        const bool mainBlock = (entry.vk >= '0' && entry.vk <= '9') || entry.vk >= VK_OEM_1;
        if (mainBlock && entry.shifted == name[0])
            return entry.vk;
    }
    return 0;
}

} // namespace

const char* GetVirtualKeyName(UINT vk) {
    // Built once, on the first call, and kept in static storage, so the returned pointers stay
    // valid after the call and callers must not free them.
    static const std::array<std::string, 256> generated = [] {
        std::array<std::string, 256> names;
        for (UINT code = 0; code < names.size(); ++code)
            names[code] = GeneratedName(code);
        return names;
    }();
    if (vk < generated.size() && !generated[vk].empty())
        return generated[vk].c_str();
    const KeyEntry* entry = EntryOf(vk);
    return entry != nullptr ? entry->name : nullptr;
}

// Prefixes may come in any order or be repeated, and case does not matter. The outputs are written
// only on success.
BOOL ParseKeyChord(const char* text, UINT* vk, UINT* modifiers) {
    if (text == nullptr || vk == nullptr || modifiers == nullptr)
        return FALSE;
    UINT flags = 0;
    for (bool more = true; more;) {
        more = false;
        for (const Modifier& modifier : kModifiers) {
            const size_t length = std::strlen(modifier.prefix);
            // "Shift++" is Shift and the key named "+": a prefix needs a key after it.
            if (strncasecmp(text, modifier.prefix, length) == 0 && text[length] != '\0') {
                flags |= modifier.flag;
                text += length;
                more = true;
            }
        }
    }
    // A direct name wins over a shifted character. "Ctrl+?" names no key by "?", so it becomes the
    // / key with Ctrl and Shift.
    UINT key = KeyByName(text);
    if (key == 0) {
        key = KeyByShiftedCharacter(text);
        if (key == 0)
            return FALSE;
        flags |= MOD_SHIFT;
    }
    *vk = key;
    *modifiers = flags;
    return TRUE;
}

// Returns the length without the terminator, or 0 with the buffer untouched when the key has no
// name or the text does not fit: "Ctrl+?" returns 6 and needs a size of 7.
int FormatKeyChord(UINT vk, UINT modifiers, char* buffer, int size) {
    const char* name = GetVirtualKeyName(vk);
    if (name == nullptr || buffer == nullptr || size <= 0)
        return 0;
    std::string text;
    if (modifiers & MOD_CONTROL)
        text += "Ctrl+";
    if (modifiers & MOD_ALT)
        text += "Alt+";
    const KeyEntry* entry = EntryOf(vk);
    // Digits are left out, so Shift with 8 is written "Shift+8" while Shift with / is written "?".
    // The null test also guards entry->shifted below.
    const bool punctuation = entry != nullptr && vk >= VK_OEM_1;
    if ((modifiers & MOD_SHIFT) && punctuation)
        text += entry->shifted;
    else {
        if (modifiers & MOD_SHIFT)
            text += "Shift+";
        text += name;
    }
    if (text.size() + 1 > static_cast<size_t>(size))
        return 0;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

// Returns 0 when the combination types nothing. Alt is not considered here.
char KeyCharacter(UINT vk, UINT modifiers, BOOL capsLock) {
    const bool shift = (modifiers & MOD_SHIFT) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives the control characters 1 for A to 26 for Z, whatever Shift and
        // Caps Lock say; with other keys Ctrl types nothing.
        if (modifiers & MOD_CONTROL)
            return static_cast<char>(vk - 'A' + 1);
        // Shift and Caps Lock cancel each other out, so both together give lower case. Caps Lock
        // affects letters only.
        const bool upper = shift != (capsLock != FALSE);
        return static_cast<char>(upper ? vk : vk + ('a' - 'A'));
    }
    if (modifiers & MOD_CONTROL)
        return 0;
    const KeyEntry* entry = EntryOf(vk);
    if (entry == nullptr)
        return 0;
    return shift ? entry->shifted : entry->plain;
}
