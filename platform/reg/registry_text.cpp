/*
 * Turns registry text into a tree and a tree back into text. Reading goes line by line: a section
 * line selects the current key, creating it when missing, and the value lines after it are stored
 * there. The helpers share one cursor, which can pull further lines for a continued hex list, and
 * the first failure stops the parse with a message and a line number. Writing walks both roots
 * depth first and picks for each value a form that the reader turns back into the same type and
 * bytes. A change to the written syntax therefore needs a matching change in the reader.
 */
#include "platform/reg/registry_text.h"

#include "platform/sys/hex_digit.h"

#include "platform/reg/registry.h"

#include <cstring>

static constexpr std::string_view kHeader = "REGEDIT4";
static constexpr std::string_view kClassesRootName = "HKEY_CLASSES_ROOT";
static constexpr std::string_view kCurrentUserName = "HKEY_CURRENT_USER";

// Hex byte lists are wrapped as the usual exporters do, so that a person can read the file.
static constexpr size_t kWrapColumn = 76;

// ---- reading

namespace {

// The physical lines of the text, numbered from 1, without their line ends.
struct LineReader {
    std::string_view text;
    size_t next = 0;
    int number = 0;

    // Leaves *line untouched when no text remains. A final line end does not start another line:
    // "a\r\n" gives just "a".
    bool Next(std::string_view* line) {
        if (next >= text.size())
            return false;
        const size_t end = text.find('\n', next);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        *line = text.substr(next, stop - next);
        if (!line->empty() && line->back() == '\r')
            line->remove_suffix(1);
        next = stop == text.size() ? stop : stop + 1;
        ++number;
        return true;
    }
};

// The reading position within the current line; a value's hex list may continue on the lines
// that follow, which the cursor then takes from the reader.
struct Cursor {
    LineReader& lines;
    std::string_view line;
    size_t pos = 0;
    std::string* what;

    bool AtEnd() const { return pos >= line.size(); }
    char Peek() const { return line[pos]; }
    void SkipBlanks() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t'))
            ++pos;
    }
    bool RestIsBlank() {
        SkipBlanks();
        return AtEnd();
    }
    bool Take(std::string_view word) {
        // A word longer than the rest of the line simply fails to match, and pos then stays where
        // it was.
        if (line.substr(pos, word.size()) != word)
            return false;
        pos += word.size();
        return true;
    }
    // Returns false so that a reader can record the message and give up in one statement.
    bool Fail(const char* text) {
        *what = text;
        return false;
    }
};

} // namespace

// Reads between 1 and maxDigits hex digits.
static bool ReadHexNumber(Cursor& c, size_t maxDigits, DWORD* number) {
    DWORD n = 0;
    size_t digits = 0;
    // Callers ask for at most 8 digits, which just fill the 32 bits of a DWORD, so the shift loses
    // nothing.
    while (!c.AtEnd() && digits < maxDigits && HexDigitValue(c.Peek()) >= 0) {
        n = (n << 4) | static_cast<DWORD>(HexDigitValue(c.Peek()));
        ++c.pos;
        ++digits;
    }
    *number = n;
    return digits > 0;
}

// Reads a quoted text with its escapes, the cursor on the opening quote.
static bool ReadQuoted(Cursor& c, std::string* out) {
    ++c.pos;
    for (;;) {
        if (c.AtEnd())
            return c.Fail("a quoted text is not closed on its line");
        const char ch = c.line[c.pos++];
        if (ch == '"')
            return true;
        if (ch != '\\') {
            out->push_back(ch);
            continue;
        }
        if (c.AtEnd())
            return c.Fail("a quoted text is not closed on its line");
        const char esc = c.line[c.pos++];
        switch (esc) {
        case '\\':
        case '"':
            out->push_back(esc);
            break;
        case 'n':
            out->push_back('\n');
            break;
        case 'r':
            out->push_back('\r');
            break;
        case 't':
            out->push_back('\t');
            break;
        case 'x': {
            // Exactly two digits are taken, so "\x41B" is the byte 0x41 followed by the letter B.
            if (c.pos + 2 > c.line.size() || HexDigitValue(c.line[c.pos]) < 0 ||
                HexDigitValue(c.line[c.pos + 1]) < 0)
                return c.Fail("\\x in a quoted text needs two hex digits");
            out->push_back(static_cast<char>(HexDigitValue(c.line[c.pos]) * 16 +
                                             HexDigitValue(c.line[c.pos + 1])));
            c.pos += 2;
            break;
        }
        default:
            return c.Fail("unknown escape in a quoted text");
        }
    }
}

// Reads a comma-separated list of hex bytes; a backslash after a comma continues the list on
// the next line.
static bool ReadHexBytes(Cursor& c, std::vector<BYTE>* out) {
    // An empty list is a value with no bytes, which is how AppendValue writes empty data.
    if (c.RestIsBlank())
        return true;
    for (;;) {
        DWORD byte = 0;
        // A single digit will do for a byte, but "123" fails: 12 is read and the 3 stands where a
        // comma must be.
        if (!ReadHexNumber(c, 2, &byte))
            return c.Fail("expected a hex byte");
        out->push_back(static_cast<BYTE>(byte));
        if (c.RestIsBlank())
            return true;
        if (!c.Take(","))
            return c.Fail("expected a comma between hex bytes");
        c.SkipBlanks();
        if (!c.AtEnd() && c.Peek() == '\\') {
            ++c.pos;
            if (!c.RestIsBlank())
                return c.Fail("unexpected text after a line continuation");
            // This also advances the reader's line number, so a later error names the continuation
            // line and the main loop resumes after it.
            if (!c.lines.Next(&c.line))
                return c.Fail("the file ends inside a continued value");
            c.pos = 0;
            c.SkipBlanks();
        }
    }
}

// Chooses the type by how the data begins. The bytes are appended to data, which the caller passes
// in empty.
static bool ReadValueData(Cursor& c, DWORD* type, std::vector<BYTE>* data) {
    if (!c.AtEnd() && c.Peek() == '"') {
        std::string text;
        if (!ReadQuoted(c, &text))
            return false;
        // The escape \x00 can produce a NUL here. Quoted text stands for text with a single NUL at
        // its end, which is added below.
        if (text.find('\0') != std::string::npos)
            return c.Fail("a quoted text holds a NUL; write it as hex(1)");
        *type = REG_SZ;
        data->assign(text.begin(), text.end());
        data->push_back(0);
        return true;
    }
    if (c.Take("dword:")) {
        DWORD n = 0;
        if (!ReadHexNumber(c, 8, &n))
            return c.Fail("dword: needs up to 8 hex digits");
        *type = REG_DWORD;
        // The lowest byte is stored first: dword:1f becomes the bytes 1f 00 00 00.
        for (int i = 0; i < 4; ++i)
            data->push_back(static_cast<BYTE>(n >> (8 * i)));
        return true;
    }
    if (c.Take("hex:")) {
        *type = REG_BINARY;
        return ReadHexBytes(c, data);
    }
    if (c.Take("hex(")) {
        // The number in brackets is the type itself, in hex, so types without a notation of their
        // own can be kept too.
        if (!ReadHexNumber(c, 8, type) || !c.Take("):"))
            return c.Fail("hex( needs a hex type and \"):\"");
        return ReadHexBytes(c, data);
    }
    if (!c.AtEnd() && c.Peek() == '-')
        return c.Fail("deleting values is not supported here");
    return c.Fail("unknown kind of value data");
}

static bool ReadValueLine(Cursor& c, RegistryNode* key) {
    if (key == nullptr)
        return c.Fail("a value before the first [key] line");
    std::string name;
    // The caller has already seen a quote or @ here, so Peek is within the line. An @ leaves the
    // name empty, which means the default value.
    if (c.Peek() == '@')
        ++c.pos;
    else if (!ReadQuoted(c, &name))
        return false;
    c.SkipBlanks();
    if (!c.Take("="))
        return c.Fail("expected = after the value name");
    c.SkipBlanks();
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    if (!ReadValueData(c, &type, &data))
        return false;
    if (!c.RestIsBlank())
        return c.Fail("unexpected text after the value");
    // The key changes only after the whole line has been accepted. When a name is repeated, the
    // later data wins and the first spelling stays.
    key->SetValue(name, type, std::move(data));
    return true;
}

static bool ReadKeyLine(Cursor& c, RegistryTree& tree, RegistryNode** key) {
    std::string_view line = c.line.substr(c.pos);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    // Only the last ] closes the section, so a key name may itself contain brackets. The length
    // check keeps a lone ] from passing.
    if (line.size() < 2 || line.back() != ']')
        return c.Fail("a [key] line must end with ]");
    const std::string_view path = line.substr(1, line.size() - 2);
    if (!path.empty() && path.front() == '-')
        return c.Fail("deleting keys is not supported here");
    // Without a backslash cut is npos, and the substr below then takes the whole path as the root
    // name.
    const size_t cut = path.find('\\');
    const std::string_view rootName = path.substr(0, cut);
    RegistryNode* node = nullptr;
    if (RegistryNameEquals(rootName, kClassesRootName))
        node = &tree.Root(RegistryRoot::ClassesRoot);
    else if (RegistryNameEquals(rootName, kCurrentUserName))
        node = &tree.Root(RegistryRoot::CurrentUser);
    else
        return c.Fail("a key must lie under HKEY_CLASSES_ROOT or HKEY_CURRENT_USER");
    std::vector<std::string> names;
    // RegistryPathSplit accepts an empty path, so a root followed by a bare backslash has to be
    // refused here.
    if (cut != std::string_view::npos &&
        (cut + 1 == path.size() || !RegistryPathSplit(path.substr(cut + 1), names)))
        return c.Fail("a key name is empty, too long, has a control character or lies too deep");
    // Missing parents are created on the way. A section that appears twice leads to the same key,
    // and its values are merged.
    for (const std::string& name : names)
        node = &node->AddChild(name);
    *key = node;
    return true;
}

// Returns 0 on success, otherwise the number of the line at fault. After a failure the tree may
// hold what earlier lines added, so the caller must discard it. Empty text counts as an empty
// registry.
int RegistryTextParse(std::string_view text, RegistryTree& tree, std::string* what) {
    tree.Clear();
    if (text.empty())
        return 0;
    LineReader lines{text};
    Cursor c{lines, {}, 0, what};
    lines.Next(&c.line);
    // The match is exact, including case and trailing blanks; a carriage return has already been
    // removed by the reader.
    if (c.line.find('\0') != std::string_view::npos || c.line != kHeader) {
        *what = "the first line must be REGEDIT4";
        return 1;
    }
    // Stays null until the first section line. Later sections do not move the node, because each
    // sub-key is held through its own pointer.
    RegistryNode* key = nullptr;
    while (lines.Next(&c.line)) {
        // A NUL could never reach a name through the calls, so it marks a damaged file.
        if (c.line.find('\0') != std::string_view::npos) {
            *what = "a NUL byte";
            return lines.number;
        }
        c.pos = 0;
        c.SkipBlanks();
        if (c.AtEnd() || c.Peek() == ';')
            continue;
        bool ok = false;
        if (c.Peek() == '[')
            ok = ReadKeyLine(c, tree, &key);
        else if (c.Peek() == '"' || c.Peek() == '@')
            ok = ReadValueLine(c, key);
        else
            ok = c.Fail("expected a [key] line or a \"name\"=value line");
        if (!ok)
            return lines.number;
    }
    return 0;
}

// ---- writing

static void AppendQuoted(std::string& out, std::string_view text) {
    static const char kDigits[] = "0123456789abcdef";
    out.push_back('"');
    for (const char ch : text) {
        // Unsigned, so that bytes from 0x80 up are not taken for negative numbers below 0x20; they
        // are written unchanged.
        const auto u = static_cast<unsigned char>(ch);
        switch (ch) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20 || u == 0x7F) {
                out += "\\x";
                out.push_back(kDigits[u >> 4]);
                out.push_back(kDigits[u & 0xF]);
            } else {
                out.push_back(ch);
            }
        }
    }
    out.push_back('"');
}

// Tells whether the quoted form can hold the data: text with exactly one NUL, at its end. Other
// REG_SZ data, such as text without a NUL, goes out as hex(1) and keeps its exact bytes.
static bool IsPlainText(const RegistryValue& value) {
    const std::vector<BYTE>& d = value.data;
    return value.type == REG_SZ && !d.empty() && d.back() == 0 &&
           std::memchr(d.data(), 0, d.size() - 1) == nullptr;
}

static void AppendValue(std::string& out, const RegistryValue& value) {
    static const char kDigits[] = "0123456789abcdef";
    // Remembered because out already holds the earlier lines, while wrapping counts columns from
    // the start of this one.
    const size_t lineStart = out.size();
    if (value.name.empty())
        out.push_back('@');
    else
        AppendQuoted(out, value.name);
    out.push_back('=');
    const std::vector<BYTE>& d = value.data;
    if (IsPlainText(value)) {
        AppendQuoted(out, std::string_view(reinterpret_cast<const char*>(d.data()), d.size() - 1));
    } else if (value.type == REG_DWORD && d.size() == 4) {
        out += "dword:";
        // Highest byte first, the reverse of the stored order: 2a 00 00 00 is written as 0000002a.
        for (int i = 3; i >= 0; --i) {
            out.push_back(kDigits[d[i] >> 4]);
            out.push_back(kDigits[d[i] & 0xF]);
        }
    } else {
        if (value.type == REG_BINARY) {
            out += "hex:";
        } else {
            out += "hex(";
            bool started = false;
            for (int shift = 28; shift >= 0; shift -= 4) {
                const DWORD digit = (value.type >> shift) & 0xF;
                // Skips leading zeros but always writes the last digit, so type 0 gives hex(0) and
                // type 0x10 gives hex(10).
                if (digit != 0 || started || shift == 0) {
                    out.push_back(kDigits[digit]);
                    started = true;
                }
            }
            out += "):";
        }
        size_t column = out.size() - lineStart;
        for (size_t i = 0; i < d.size(); ++i) {
            out.push_back(kDigits[d[i] >> 4]);
            out.push_back(kDigits[d[i] & 0xF]);
            column += 2;
            // Leaves before the comma, since the reader expects another byte after each one.
            if (i + 1 == d.size())
                break;
            out.push_back(',');
            ++column;
            // Breaks only after a comma, where the reader accepts a continuation. With the prefix
            // "a"=hex: the column starts at 8 and grows by 3 a byte, so the first break follows
            // byte 23, at column 77. The two blanks of the next line count as its first columns.
            if (column >= kWrapColumn) {
                out += "\\\n  ";
                column = 2;
            }
        }
    }
    out.push_back('\n');
}

// Every key below a root gets its section, so that empty keys survive; a root gets one only
// when it holds values of its own.
static void AppendKey(std::string& out, std::string& path, const RegistryNode& key, bool isRoot) {
    if (!isRoot || !key.ValueList().empty()) {
        out.push_back('[');
        out += path;
        out += "]\n";
        for (const auto& entry : key.ValueList())
            AppendValue(out, entry.second);
        out.push_back('\n');
    }
    for (const auto& entry : key.ChildList()) {
        // One path string serves the whole walk: each sub-key appends its name, and the resize
        // restores the parent's path for the next one.
        const size_t keep = path.size();
        path.push_back('\\');
        path += entry.second->Name();
        AppendKey(out, path, *entry.second, false);
        path.resize(keep);
    }
}

// The maps are walked in their sorted order, so the same tree always gives the same text.
std::string RegistryTextFormat(const RegistryTree& tree) {
    std::string out(kHeader);
    out += "\n\n";
    std::string path(kClassesRootName);
    AppendKey(out, path, tree.Root(RegistryRoot::ClassesRoot), true);
    path = kCurrentUserName;
    AppendKey(out, path, tree.Root(RegistryRoot::CurrentUser), true);
    return out;
}
