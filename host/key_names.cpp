/*
 * Translates the words of a command line into rows of the key table. find_key matches one text
 * against name, button identifier or KeyValue, and keys_from_words joins neighbouring words and
 * asks find_key about each joined run. The pointers returned are the ones KeyCodeAt gave; no rows
 * are copied.
 */
#include "host/key_names.h"

#include "host/usage_error.h"
#include "platform/com/bstr.h"

#include <cctype>
#include <charconv>

namespace {

// The whole of text as a number in base; false for anything else.
bool whole_number(std::string_view text, int base, long* value) {
    if (text.empty())
        return false;
    // Success needs both no error and the end of the text reached: "5002x" stops at the x and is
    // refused, as is a number too large for long.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value, base);
    return error == std::errc() && end == text.data() + text.size();
}

std::string all_names() {
    std::string names;
    for (size_t i = 0; const KeyCode* key = KeyCodeAt(i); ++i) {
        // Buttons without a KeyValue are left out because the message should offer only names that
        // keys_from_words accepts.
        if (key->iKeyValue == kNoKeyValue)
            continue;
        names += names.empty() ? "" : ", ";
        names += key->pszName;
    }
    return names;
}

} // namespace

const KeyCode* find_key(std::string_view text) {
    long number = 0;
    // The prefix is tested and cut off here because from_chars does not take "0x" itself. It also
    // decides the meaning: "0x10" is looked up as KeyValue 16, while "10" is looked up as button
    // 10.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const bool byKeyValue = hex && whole_number(text.substr(2), 16, &number);
    const bool byButton = !hex && whole_number(text, 10, &number);
    for (size_t i = 0; const KeyCode* key = KeyCodeAt(i); ++i) {
        if (OleNamesEqual(text, key->pszName) || (byButton && key->uButtonId == number) ||
            (byKeyValue && key->iKeyValue == number))
            return key;
    }
    return nullptr;
}

std::vector<const KeyCode*> keys_from_words(const std::vector<std::string>& words) {
    std::vector<const KeyCode*> keys;
    for (size_t from = 0; from < words.size();) {
        const KeyCode* found = nullptr;
        size_t used = 0;
        std::string run;
        // Neither a miss nor a match ends the search, since a longer run may still name a key.
        // With "Camera" "3", the run "Camera" need not match for "Camera 3" to be found, and used
        // becomes 2.
        for (size_t to = from; to < words.size(); ++to) {
            run += (to == from ? "" : " ") + words[to];
            if (const KeyCode* key = find_key(run)) {
                found = key;
                used = to - from + 1;
            }
        }
        if (found == nullptr)
            throw UsageError("no key is called '" + words[from] + "'; the keys are " + all_names() +
                             " (see nalvweb keys)");
        // find_key also returns buttons that send nothing, so they are refused here with a message
        // of their own.
        if (found->iKeyValue == kNoKeyValue)
            throw UsageError(std::string(found->pszName) + " sends no key to the DVR");
        keys.push_back(found);
        // At least 1 whenever a key was found, so the outer loop always moves on.
        from += used;
    }
    return keys;
}
