// The names of the keys as scripts, key bindings and key listings spell them ("Left", "Return",
// "F1", "A", "1", "Num1", "/", "Ctrl+S", "?"), and the character each key types on the US
// layout, which TranslateMessage uses.
#pragma once

#include "platform/win/keyboard.h"

// Modifier flags of a key chord.
constexpr UINT MOD_ALT = 0x0001;
constexpr UINT MOD_CONTROL = 0x0002;
constexpr UINT MOD_SHIFT = 0x0004;

// The key's name, or null for a virtual-key code without one.
const char* GetVirtualKeyName(UINT vk);

// Reads a key chord: any of "Ctrl+", "Alt+" and "Shift+" (any case) before a key's name (any
// case; "Enter", "Escape", "Del", "PgUp", "PgDn" are taken too) or before a character that a
// key types with Shift ("?" is Shift+/, "!" Shift+1). TRUE with the key and its MOD_ flags;
// FALSE for a text that names no key (vk and modifiers are then left alone).
BOOL ParseKeyChord(const char* text, UINT* vk, UINT* modifiers);

// Writes the chord's name into buffer, terminated, as ParseKeyChord reads it back: modifiers
// in the order Ctrl, Alt, Shift, and a shifted punctuation key as its character ("?"). Returns
// the length, or 0 when the key has no name or the buffer is too small.
int FormatKeyChord(UINT vk, UINT modifiers, char* buffer, int size);

// The character the key types with the modifiers given (Shift, Ctrl), Caps Lock on or off: the
// control characters for Ctrl and a letter, Return, Tab, Backspace and Esc; 0 when it types
// none.
char KeyCharacter(UINT vk, UINT modifiers, BOOL capsLock);
