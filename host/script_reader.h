// The container's automation scripts: one command a line, read into a list that the container
// carries out against the panel. Blank lines and lines whose first non-blank is '#' are skipped.
//
//   click ID         press and release the button with this window identifier
//   press ID         press it and hold it
//   release          release what is held
//   move X Y         move the pointer to panel coordinates
//   key NAME         press and release a key of the keyboard ("Left", "Return", "F1", "Ctrl+S")
//   keydown NAME     press the key and hold it
//   keyup NAME       release it
//   wait MS          let the panel run for this many milliseconds
//   set NAME VALUE   set a property; VALUE is the rest of the line, or quoted (see below)
//   call NAME        call a method
//   screenshot FILE  write the panel's picture; FILE is the rest of the line, or quoted
//   quit             end the run
//
// A quoted VALUE or FILE is written "like this"; inside it, a backslash takes the next character
// as it is, which must be a quote or a backslash.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

enum class ScriptVerb {
    click,
    press,
    release,
    move,
    key,
    keydown,
    keyup,
    wait,
    set,
    call,
    screenshot,
    quit
};

// The ranges that the reader accepts.
inline constexpr int kScriptMaxWindowId = 65535;
inline constexpr int kScriptPanelWidth = 929;
inline constexpr int kScriptPanelHeight = 576;
inline constexpr int kScriptMaxWaitMs = 60000;
inline constexpr std::size_t kScriptMaxBytes = 1024 * 1024;

struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::quit;
    // Counted from 1, for messages about what happened when the command ran.
    int line = 0;
    // The window identifier of click and press, the milliseconds of wait.
    int number = 0;
    // The point of move.
    int x = 0;
    int y = 0;
    // The property of set, the method of call, the key of key, keydown and keyup (read when the
    // command runs, so that a name the keyboard does not know skips only its own line).
    std::string name;
    // The value of set, the file of screenshot.
    std::string text;

    friend bool operator==(const ScriptCommand&, const ScriptCommand&) = default;
};

// The commands of a script's text. Throws HostError "SOURCE:LINE: what is wrong" for the first
// line that is not a well-formed command with its numbers in range.
std::vector<ScriptCommand> parse_script(std::string_view text, std::string_view source);

// The commands of the script in the file at path, or on standard input for "-" (named
// "<stdin>" in messages). Throws HostError for a file that cannot be read, a script larger than
// kScriptMaxBytes, or a malformed line.
std::vector<ScriptCommand> read_script(const std::string& path, std::istream& standard_input);
