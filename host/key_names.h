// The panel's keys as a user names them on the command line: by the panel's own name in any
// case, by button identifier, or by KeyValue.
#pragma once

#include "command/key_code_table.h"

#include <string>
#include <string_view>
#include <vector>

// The row that text names: a name ("camera 3"), a button identifier ("5002") or a KeyValue
// ("0xa3", the first row with it); null when it names none.
const KeyCode* find_key(std::string_view text);

// The keys that words name, in order. A name of several words may come as one word or as
// several ("Camera" "3"): the longest run of words that names a key wins. Throws UsageError for
// a word that starts no name (the message lists the names) and for a button that sends no key.
std::vector<const KeyCode*> keys_from_words(const std::vector<std::string>& words);
