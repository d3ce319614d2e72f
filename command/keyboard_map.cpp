/*
 * Builds the key map of a panel from the default table and the user's registry values, and answers
 * look-ups in it. Loading starts from the defaults and passes each readable text value through
 * KeyboardMapApply, which parses and checks everything before it changes a row, so a refused value
 * costs nothing but its report. The rows stay packed in the first nCount places, in an order the
 * key texts show. The map itself has no lock; only the record of problems already reported is
 * shared between callers and guarded.
 */
#include "command/keyboard_map.h"

#include "platform/reg/registry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <strings.h>

namespace {

constexpr int kMaxChords = KEYBOARD_BINDING_COUNT;
// Bytes of value data read at once; a longer value is reported and skipped, not cut.
constexpr DWORD kMaxText = 512;

const PanelKeyName* PanelKeyNamed(const char* pszPanelKey) {
    for (const PanelKeyName& key : g_panelKeyNames) {
        if (strcasecmp(key.pszName, pszPanelKey) == 0)
            return &key;
    }
    return nullptr;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Reads the blank-separated chords of pszKeys; the count, or -1 with the problem written.
int ReadChords(const char* pszKeys, UINT* puKeys, UINT* puModifiers, char* pszProblem) {
    int nCount = 0;
    const char* p = pszKeys;
    for (;;) {
        while (IsBlank(*p))
            ++p;
        // Text that is empty or all blanks ends here with a count of 0, which KeyboardMapApply
        // takes as "no keys", not as an error.
        if (*p == '\0')
            return nCount;
        const char* pEnd = p;
        while (*pEnd != '\0' && !IsBlank(*pEnd))
            ++pEnd;
        const std::string chord(p, pEnd);
        UINT uKey = 0;
        UINT uModifiers = 0;
        if (!ParseKeyChord(chord.c_str(), &uKey, &uModifiers)) {
            std::snprintf(pszProblem, KEYBOARD_PROBLEM_SIZE, "no key is named \"%s\"",
                          chord.c_str());
            return -1;
        }
        // The parsed key and modifiers are compared, not the spelling, so two ways of writing one
        // chord also count as a repeat.
        for (int i = 0; i < nCount; ++i) {
            if (puKeys[i] == uKey && puModifiers[i] == uModifiers) {
                std::snprintf(pszProblem, KEYBOARD_PROBLEM_SIZE, "\"%s\" is given twice",
                              chord.c_str());
                return -1;
            }
        }
        // Checked before the store, since the caller's arrays hold exactly kMaxChords entries.
        if (nCount == kMaxChords) {
            std::snprintf(pszProblem, KEYBOARD_PROBLEM_SIZE, "more than %d keys", kMaxChords);
            return -1;
        }
        puKeys[nCount] = uKey;
        puModifiers[nCount] = uModifiers;
        ++nCount;
        p = pEnd;
    }
}

// Closes the gap by moving the later rows down one place, which keeps their order. nIndex must be
// below nCount; it is not checked.
void RemoveAt(KeyboardMap* pMap, int nIndex) {
    for (int i = nIndex + 1; i < pMap->nCount; ++i)
        pMap->bindings[i - 1] = pMap->bindings[i];
    --pMap->nCount;
}

// Says what is wrong with one registry value, once for the process whatever the number of
// panels that read it.
void ReportOnce(const char* pszName, const char* pszValue, const char* pszProblem) {
    static std::mutex lock;
    static std::set<std::string> reported;
    // The whole line is the key of the set, so the same name with another value or another problem
    // is reported again.
    const std::string line = std::string("NALVWEB: keyboard binding \"") + pszName + "\"=\"" +
                             pszValue + "\": " + pszProblem + "; ignored\n";
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!reported.insert(line).second)
            return;
    }
    std::fputs(line.c_str(), stderr);
}

// One value of the registry key: applied, or reported and left out.
void ApplyValue(KeyboardMap* pMap, const char* pszName, DWORD dwType, const BYTE* pData,
                DWORD cbData) {
    char szProblem[KEYBOARD_PROBLEM_SIZE];
    if (dwType != REG_SZ) {
        ReportOnce(pszName, "(not text)", "a binding is a text value");
        return;
    }
    // Registry text need not end in a NUL, so the length is bounded by cbData; a NUL inside the
    // data ends the text early.
    const std::string text(reinterpret_cast<const char*>(pData),
                           strnlen(reinterpret_cast<const char*>(pData), cbData));
    if (KeyboardMapApply(pMap, pszName, text.c_str(), szProblem) != 0)
        ReportOnce(pszName, text.c_str(), szProblem);
}

} // namespace

void KeyboardMapReset(KeyboardMap* pMap) {
    pMap->nCount = 0;
    for (const KeyboardBinding& row : g_keyboardBindingTable)
        pMap->bindings[pMap->nCount++] = row;
}

int KeyboardMapApply(KeyboardMap* pMap, const char* pszPanelKey, const char* pszKeys,
                     char* pszProblem) {
    const PanelKeyName* pPanelKey = PanelKeyNamed(pszPanelKey);
    if (pPanelKey == nullptr) {
        std::snprintf(pszProblem, KEYBOARD_PROBLEM_SIZE, "no panel key is named so");
        return -1;
    }
    UINT uKeys[kMaxChords];
    UINT uModifiers[kMaxChords];
    // All chords are parsed into local arrays first, so a bad last chord cannot leave the map half
    // changed.
    const int nChords = ReadChords(pszKeys, uKeys, uModifiers, pszProblem);
    if (nChords < 0)
        return -1;
    // The panel key's old keys go, and so does every other panel key's claim on the new ones.
    auto taken = [&](const KeyboardBinding& b) {
        // A row goes for either of two reasons: it belongs to this panel key, or it holds one of
        // the new chords for another.
        bool bTaken = b.uButtonId == pPanelKey->uButtonId;
        for (int k = 0; k < nChords && !bTaken; ++k)
            bTaken = b.uVirtualKey == uKeys[k] && b.uModifiers == uModifiers[k];
        return bTaken;
    };
    // Counts the survivors before removing anything, so that a refusal for lack of room leaves the
    // map as it was. If the panel key has two rows and its one new chord belongs to another panel
    // key, a map of 40 rows keeps 37 and ends with 38.
    int nKept = 0;
    for (int i = 0; i < pMap->nCount; ++i)
        nKept += taken(pMap->bindings[i]) ? 0 : 1;
    if (nKept + nChords > KEYBOARD_MAP_CAPACITY) {
        std::snprintf(pszProblem, KEYBOARD_PROBLEM_SIZE, "the key map has no room for more keys");
        return -1;
    }
    // Goes from the end because RemoveAt shifts the later rows down: those have been tested
    // already, while a forward walk would skip the row that moves into the gap.
    for (int i = pMap->nCount - 1; i >= 0; --i) {
        if (taken(pMap->bindings[i]))
            RemoveAt(pMap, i);
    }
    for (int k = 0; k < nChords; ++k) {
        pMap->bindings[pMap->nCount++] =
            KeyboardBinding{pPanelKey->uButtonId, uKeys[k], uModifiers[k]};
    }
    return 0;
}

void KeyboardMapLoad(KeyboardMap* pMap) {
    KeyboardMapReset(pMap);
    HKEY hKey = nullptr;
    // Without the key, or without the right to read it, the defaults set above stand.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, KEYBOARD_REGISTRY_KEY, 0, KEY_QUERY_VALUE, &hKey) !=
        ERROR_SUCCESS)
        return;
    for (DWORD dwIndex = 0;; ++dwIndex) {
        char szName[256];
        // Both sizes are overwritten by the call with the lengths found, so they must be set to
        // the full buffer sizes on each pass.
        DWORD cchName = sizeof szName;
        BYTE data[kMaxText];
        DWORD cbData = sizeof data;
        DWORD dwType = 0;
        const LSTATUS status =
            RegEnumValueA(hKey, dwIndex, szName, &cchName, nullptr, &dwType, data, &cbData);
        if (status == ERROR_MORE_DATA) {
            // Too long a name or text for any binding: say so with what can be shown of it.
            ReportOnce(cchName < sizeof szName ? szName : "(a long name)", "(too long)",
                       "longer than any binding");
            continue;
        }
        // The end of the values arrives here as a status too; any other failure also ends the walk
        // and keeps what was applied so far.
        if (status != ERROR_SUCCESS)
            break;
        // Values apply one after another, so a later one takes a chord from an earlier one that
        // named it.
        ApplyValue(pMap, szName, dwType, data, cbData);
    }
    RegCloseKey(hKey);
}

// The modifiers must match exactly, so a chord with an extra modifier held finds nothing. The
// result points into the map and holds only until the map is next changed.
const KeyboardBinding* KeyboardMapFind(const KeyboardMap* pMap, UINT uVirtualKey, UINT uModifiers) {
    for (int i = 0; i < pMap->nCount; ++i) {
        const KeyboardBinding& b = pMap->bindings[i];
        if (b.uVirtualKey == uVirtualKey && b.uModifiers == uModifiers)
            return &b;
    }
    return nullptr;
}

int KeyboardMapKeysText(const KeyboardMap* pMap, UINT uButtonId, char* pszBuffer, int nSize) {
    std::string keys;
    for (int i = 0; i < pMap->nCount; ++i) {
        const KeyboardBinding& b = pMap->bindings[i];
        char szName[32];
        // A chord that FormatKeyChord gives no text for is left out, without a stray comma.
        if (b.uButtonId != uButtonId ||
            FormatKeyChord(b.uVirtualKey, b.uModifiers, szName, sizeof szName) == 0)
            continue;
        if (!keys.empty())
            keys += ", ";
        keys += szName;
    }
    if (nSize <= 0)
        return 0;
    // One byte is kept for the terminator: "1, Num1" into a buffer of 5 becomes "1, N" and returns
    // 4.
    const size_t nLength = std::min(keys.size(), static_cast<size_t>(nSize - 1));
    std::memcpy(pszBuffer, keys.data(), nLength);
    pszBuffer[nLength] = '\0';
    return static_cast<int>(nLength);
}
