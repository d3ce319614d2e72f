/*
 * Prints the table of panel buttons with aligned columns. print_key_listing first turns the header
 * and each key into rows of text, using the cell functions in kColumns, then measures every column
 * and only then prints, because a width depends on all rows. The key map is loaded once, when the
 * first PC keys cell is made.
 */
#include "host/key_listing.h"

#include "command/key_code_table.h"
#include "command/keyboard_map.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One column: its heading and the function that makes its text from a key. The lambdas in kColumns
// capture nothing, which is what lets them convert to this plain function pointer.
struct KeyColumn {
    const char* header;
    std::string (*cell)(const KeyCode& key);
};

std::string key_value_text(const KeyCode& key) {
    if (key.iKeyValue == kNoKeyValue)
        return "none";
    char text[16]; // room for any unsigned, so that the optimiser sees no truncation
    // At least two digits are written, so 5 shows as 0x05 and 163 as 0xa3, a form that find_key
    // accepts back.
    std::snprintf(text, sizeof text, "0x%02x", static_cast<unsigned>(key.iKeyValue));
    return text;
}

// The PC keys that the key map in force (the defaults with the user's registry bindings) gives
// the button, as the panel's quick-reference sheet shows them.
std::string pc_keys_text(const KeyCode& key) {
    // Static, so the registry bindings are loaded for the first row and reused for the others.
    static const KeyboardMap map = [] {
        KeyboardMap loaded;
        KeyboardMapLoad(&loaded);
        return loaded;
    }();
    char text[KEYBOARD_KEYS_TEXT_SIZE];
    return KeyboardMapKeysText(&map, key.uButtonId, text, sizeof text) > 0 ? text : "none";
}

constexpr KeyColumn kColumns[] = {
    {"name", [](const KeyCode& key) { return std::string(key.pszName); }},
    {"button", [](const KeyCode& key) { return std::to_string(key.uButtonId); }},
    {"KeyValue", key_value_text},
    {"PC keys", pc_keys_text},
};
constexpr size_t kColumnCount = sizeof kColumns / sizeof kColumns[0];

void print_row(std::ostream& out, const std::vector<std::string>& cells,
               const std::vector<size_t>& widths) {
    std::string line;
    for (size_t c = 0; c < cells.size(); ++c) {
        line += cells[c];
        // The last cell gets no padding, which keeps lines free of trailing blanks. A 4-character
        // cell in a column 8 wide is followed by 8 - 4 + 2 = 6 blanks. The width must be no less
        // than the cell's length, as the unsigned subtraction would wrap.
        if (c + 1 < cells.size())
            line += std::string(widths[c] - cells[c].size() + 2, ' ');
    }
    out << line << '\n';
}

} // namespace

void print_key_listing(std::ostream& out) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> header;
    for (const KeyColumn& column : kColumns)
        header.emplace_back(column.header);
    rows.push_back(header);
    // KeyCodeAt returns null past the last row, and that ends the loop.
    for (size_t i = 0; const KeyCode* key = KeyCodeAt(i); ++i) {
        std::vector<std::string> row;
        for (const KeyColumn& column : kColumns)
            row.push_back(column.cell(*key));
        rows.push_back(row);
    }
    std::vector<size_t> widths(kColumnCount, 0);
    for (const auto& row : rows) {
        // The header is among the rows, so a heading longer than its values still fits.
        for (size_t c = 0; c < kColumnCount; ++c)
            widths[c] = std::max(widths[c], row[c].size());
    }
    for (const auto& row : rows)
        print_row(out, row, widths);
}
