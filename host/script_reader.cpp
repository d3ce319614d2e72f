/*
 * Turns script text into a list of commands. read_script obtains the text within the size limit,
 * parse_script cuts it into lines, and parse_line takes the arguments each verb needs from a
 * LineReader, which moves forward through the line. Errors are raised without a position, and
 * parse_script adds the source and line number. The first bad line ends the parse, so a caller
 * gets the whole list or none of it.
 */
#include "host/script_reader.h"

#include "host/byte_size_text.h"
#include "host/host_error.h"
#include "host/whole_file.h"

#include <array>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <istream>
#include <optional>
#include <utility>

namespace {

struct VerbName {
    std::string_view word;
    ScriptVerb verb;
};

// A new verb needs a row here, a larger array size and a case in parse_line. A size larger than
// the number of rows would leave a row with an empty word.
constexpr std::array<VerbName, 12> kVerbs{{
    {"click", ScriptVerb::click},
    {"press", ScriptVerb::press},
    {"release", ScriptVerb::release},
    {"move", ScriptVerb::move},
    {"key", ScriptVerb::key},
    {"keydown", ScriptVerb::keydown},
    {"keyup", ScriptVerb::keyup},
    {"wait", ScriptVerb::wait},
    {"set", ScriptVerb::set},
    {"call", ScriptVerb::call},
    {"screenshot", ScriptVerb::screenshot},
    {"quit", ScriptVerb::quit},
}};

// A carriage return is not a blank; parse_script removes the one at the end of a line beforehand.
bool blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view skip_blanks(std::string_view text) {
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view trim_end(std::string_view text) {
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The next word and what follows it, blanks before the rest skipped.
std::pair<std::string_view, std::string_view> next_word(std::string_view text) {
    // Expects text without leading blanks, otherwise the word comes back empty. "10  20" splits
    // into "10" and "20".
    std::size_t end = 0;
    while (end < text.size() && !blank(text[end]))
        ++end;
    return {text.substr(0, end), skip_blanks(text.substr(end))};
}

// ASCII letters, digits and underscores, with no digit in front.
bool identifier(std::string_view word) {
    if (word.empty() || (word[0] >= '0' && word[0] <= '9'))
        return false;
    for (const char c : word) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// Reads one line; every failure is reported as the message alone, and the caller adds where.
class LineReader {
public:
    // Holds a view, not a copy, so the script text must outlive the reader. The rest must start at
    // a non-blank, which next_word ensures here and after each word.
    explicit LineReader(std::string_view rest) : rest_(rest) {}

    // Gives an empty word at the end of the line, which the callers treat as a missing argument.
    std::string_view word() {
        auto [word, rest] = next_word(rest_);
        rest_ = rest;
        return word;
    }

    int number(std::string_view what, int low, int high) {
        const std::string_view text = word();
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character that does not fit, so "12px" is caught by the
        // end check, and a number too large for int by the error code. It takes no plus sign. The
        // minus test refuses "-0", which would otherwise pass as 0.
        if (text.empty() || text[0] == '-' || error != std::errc() ||
            end != text.data() + text.size() || value < low || value > high) {
            throw HostError(std::string(what) + " must be a number from " + std::to_string(low) +
                            " to " + std::to_string(high) +
                            (text.empty() ? "" : ", not '" + std::string(text) + "'"));
        }
        return value;
    }

    std::string name(std::string_view verb) {
        const std::string_view text = word();
        if (text.empty())
            throw HostError(std::string(verb) + " needs a name");
        if (!identifier(text))
            throw HostError("'" + std::string(text) + "' is not a name");
        return std::string(text);
    }

    // The rest of the line: a quoted text with its escapes, or the words as written.
    std::string text(std::string_view what) {
        // Only the outer blanks go: a value written as hello  world keeps both inner spaces.
        const std::string_view rest = trim_end(rest_);
        // The text uses up the line, so verbs that end in a text need no call to end().
        rest_ = {};
        if (rest.empty())
            throw HostError("missing " + std::string(what));
        // A quote further in has no special meaning, and unquoted backslashes stay as written.
        if (rest[0] != '"')
            return std::string(rest);
        std::string out;
        // Starts after the opening quote. The text "" returns an empty string, which is the way to
        // set an empty value, since a bare missing one is refused above.
        for (std::size_t i = 1; i < rest.size(); ++i) {
            const char c = rest[i];
            if (c == '"') {
                // Trailing blanks were trimmed already, so whatever follows the closing quote is a
                // mistake.
                if (i + 1 != rest.size())
                    throw HostError("text after the closing quote");
                return out;
            }
            if (c == '\\') {
                // The length is tested first, so a backslash at the very end never reads past the
                // text.
                if (i + 1 == rest.size() || (rest[i + 1] != '"' && rest[i + 1] != '\\'))
                    throw HostError("only \\\" and \\\\ may follow a backslash in quoted text");
                out += rest[++i];
                continue;
            }
            out += c;
        }
        throw HostError("the quoted text has no closing quote");
    }

    // Call after the last argument; anything left on the line is refused rather than ignored.
    void end(std::string_view verb, std::string_view takes) {
        if (!rest_.empty())
            throw HostError(std::string(verb) + " takes " + std::string(takes));
    }

private:
    std::string_view rest_;
};

// The match is exact, so "Click" is unknown.
std::optional<ScriptVerb> verb_of(std::string_view word) {
    for (const VerbName& entry : kVerbs) {
        if (entry.word == word)
            return entry.verb;
    }
    return std::nullopt;
}

// Arguments must be read in the order they are written, since each read moves the reader on.
// Fields that the verb does not use keep their defaults.
ScriptCommand parse_line(std::string_view verb_word, LineReader& reader) {
    const std::optional<ScriptVerb> verb = verb_of(verb_word);
    if (!verb)
        throw HostError("unknown command '" + std::string(verb_word) + "'");
    ScriptCommand command;
    command.verb = *verb;
    switch (*verb) {
    case ScriptVerb::click:
    case ScriptVerb::press:
        command.number = reader.number("the window identifier", 1, kScriptMaxWindowId);
        reader.end(verb_word, "one window identifier");
        break;
    case ScriptVerb::release:
    case ScriptVerb::quit:
        reader.end(verb_word, "nothing");
        break;
    case ScriptVerb::move:
        // Coordinates count from 0, so the largest X is 928 and the largest Y is 575.
        command.x = reader.number("X", 0, kScriptPanelWidth - 1);
        command.y = reader.number("Y", 0, kScriptPanelHeight - 1);
        reader.end(verb_word, "X and Y");
        break;
    case ScriptVerb::key:
    case ScriptVerb::keydown:
    case ScriptVerb::keyup:
        // Read with word() and not name(), because a key such as "Ctrl+S" is not an identifier.
        command.name = std::string(reader.word());
        if (command.name.empty())
            throw HostError(std::string(verb_word) + " needs a key name");
        reader.end(verb_word, "one key name");
        break;
    case ScriptVerb::wait:
        command.number = reader.number("the milliseconds", 0, kScriptMaxWaitMs);
        reader.end(verb_word, "one number of milliseconds");
        break;
    case ScriptVerb::set:
        command.name = reader.name(verb_word);
        command.text = reader.text("value");
        break;
    case ScriptVerb::call:
        command.name = reader.name(verb_word);
        reader.end(verb_word, "one method name");
        break;
    case ScriptVerb::screenshot:
        command.text = reader.text("file name");
        break;
    }
    return command;
}

// Checks the size after each block, so an endless input is stopped at most one 16 KiB buffer past
// the limit.
std::string read_bounded(std::istream& in, const std::string& shown) {
    std::string content;
    char buffer[16 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read usually comes up short and sets the failure state, yet its bytes still
        // count, so they are appended before the loop tests the stream again.
        content.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (content.size() > kScriptMaxBytes)
            throw HostError(shown + ": the script is larger than " +
                            byte_size_text(kScriptMaxBytes));
    }
    // Only bad() signals a read error here; the end of input also sets the fail bit.
    if (in.bad())
        throw HostError(shown + ": the script could not be read");
    return content;
}

} // namespace

std::vector<ScriptCommand> parse_script(std::string_view text, std::string_view source) {
    std::vector<ScriptCommand> commands;
    int line_number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line needs its own case: npos + 1 wraps to 0, which would give the same text
        // again and never finish.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so the numbers match what an editor
        // shows.
        ++line_number;
        // Accepts files with CRLF line ends.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = skip_blanks(line);
        // A '#' starts a comment only at the front of a line; in "set label #5" it is part of the
        // value.
        if (line.empty() || line[0] == '#')
            continue;
        const auto [verb, rest] = next_word(line);
        LineReader reader(rest);
        try {
            ScriptCommand command = parse_line(verb, reader);
            command.line = line_number;
            commands.push_back(std::move(command));
        } catch (const HostError& error) {
            throw HostError(std::string(source) + ":" + std::to_string(line_number) + ": " +
                            error.what());
        }
    }
    return commands;
}

std::vector<ScriptCommand> read_script(const std::string& path, std::istream& standard_input) {
    // A file that is really named "-" can be given as "./-".
    if (path == "-")
        return parse_script(read_bounded(standard_input, "<stdin>"), "<stdin>");
    std::string content;
    int error = 0;
    switch (read_whole_file(path, kScriptMaxBytes, content, &error)) {
    case WholeFileRead::failed:
        throw HostError("cannot read the script " + path + ": " + std::strerror(error));
    case WholeFileRead::too_large:
        throw HostError(path + ": the script is larger than " + byte_size_text(kScriptMaxBytes));
    case WholeFileRead::ok:
        break;
    }
    return parse_script(content, path);
}
