// The key map in force: the default bindings with the user's changes from the registry, and
// the look-up of a pressed key. A plain record filled once when a panel starts.
#pragma once

#include "command/keyboard_binding_table.h"

// The user's bindings: one text value a panel key, named as the panel key and holding its keys
// separated by blanks ("Camera 1"="1 Num1"; "" leaves the panel key without one).
inline constexpr const char KEYBOARD_REGISTRY_KEY[] = "Software\\NALVWEB\\Keyboard";

// Room for every default row and as many again from the registry.
constexpr int KEYBOARD_MAP_CAPACITY = 2 * KEYBOARD_BINDING_COUNT;
constexpr int KEYBOARD_PROBLEM_SIZE = 160;
constexpr int KEYBOARD_KEYS_TEXT_SIZE = 160;

struct KeyboardMap {
    KeyboardBinding bindings[KEYBOARD_MAP_CAPACITY]; // the default table's order, then the user's
    int nCount;
};

// The default bindings alone.
void KeyboardMapReset(KeyboardMap* pMap);

// Replaces the keys of the panel key named pszPanelKey (as g_panelKeyNames has it, any case) with
// the blank-separated key chords of pszKeys; a key another panel key had is taken from it.
// 0 when the map changed; -1, with the map as it was and the reason in pszProblem (room for
// KEYBOARD_PROBLEM_SIZE bytes), when the name is no panel key's, a chord names no key, or the
// same key is given twice.
int KeyboardMapApply(KeyboardMap* pMap, const char* pszPanelKey, const char* pszKeys,
                     char* pszProblem);

// The default bindings with every value under HKEY_CURRENT_USER\KEYBOARD_REGISTRY_KEY applied
// in the registry's order. A value that cannot be applied (see KeyboardMapApply; also one that
// is not text) is reported on standard error, once for the process, and left out.
void KeyboardMapLoad(KeyboardMap* pMap);

// The binding of the key with exactly these modifiers, or null.
const KeyboardBinding* KeyboardMapFind(const KeyboardMap* pMap, UINT uVirtualKey, UINT uModifiers);

// Writes the keys the map gives the button, in the map's order, as "1, Num1" (empty for none)
// into buffer, terminated; returns the length, cut short at size - 1.
int KeyboardMapKeysText(const KeyboardMap* pMap, UINT uButtonId, char* pszBuffer, int nSize);
