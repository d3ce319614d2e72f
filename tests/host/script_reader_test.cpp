#include "host/host_error.h"
#include "host/script_reader.h"
#include "tests/support/scratch_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using ::testing::HasSubstr;

void PrintTo(const ScriptCommand& c, std::ostream* os) {
    *os << "{verb " << static_cast<int>(c.verb) << ", line " << c.line << ", number " << c.number
        << ", x " << c.x << ", y " << c.y << ", name '" << c.name << "', text '" << c.text << "'}";
}

namespace {

ScriptCommand command(ScriptVerb verb, int line) {
    ScriptCommand c;
    c.verb = verb;
    c.line = line;
    return c;
}

ScriptCommand numbered(ScriptVerb verb, int line, int number) {
    ScriptCommand c = command(verb, line);
    c.number = number;
    return c;
}

ScriptCommand named(ScriptVerb verb, int line, std::string name, std::string text = {}) {
    ScriptCommand c = command(verb, line);
    c.name = std::move(name);
    c.text = std::move(text);
    return c;
}

ScriptCommand moved(int line, int x, int y) {
    ScriptCommand c = command(ScriptVerb::move, line);
    c.x = x;
    c.y = y;
    return c;
}

TEST(ScriptReader, ReadsEveryCommandWithItsLine) {
    const std::string script = "# a tour of the panel\n"
                               "\n"
                               "click 5000\n"
                               "  press\t5061  \r\n"
                               "release\n"
                               "move 0 0\n"
                               "move 928 575\n"
                               "wait 0\n"
                               "wait 60000\n"
                               "   # indented comment\n"
                               "set strIpAddr 127.0.0.1:8080\n"
                               "set strUserPWD  two words # not a comment  \n"
                               "set strUserID \"\"\n"
                               "set strUserPWD \"say \\\"hi\\\" \\\\ \"\n"
                               "call AboutBox\n"
                               "screenshot /tmp/panel shot.png\n"
                               "screenshot \"  padded.png \"\n"
                               "quit";
    EXPECT_THAT(parse_script(script, "tour"),
                ::testing::ElementsAre(
                    numbered(ScriptVerb::click, 3, 5000), numbered(ScriptVerb::press, 4, 5061),
                    command(ScriptVerb::release, 5), moved(6, 0, 0), moved(7, 928, 575),
                    numbered(ScriptVerb::wait, 8, 0), numbered(ScriptVerb::wait, 9, 60000),
                    named(ScriptVerb::set, 11, "strIpAddr", "127.0.0.1:8080"),
                    named(ScriptVerb::set, 12, "strUserPWD", "two words # not a comment"),
                    named(ScriptVerb::set, 13, "strUserID", ""),
                    named(ScriptVerb::set, 14, "strUserPWD", "say \"hi\" \\ "),
                    named(ScriptVerb::call, 15, "AboutBox"),
                    named(ScriptVerb::screenshot, 16, "", "/tmp/panel shot.png"),
                    named(ScriptVerb::screenshot, 17, "", "  padded.png "),
                    command(ScriptVerb::quit, 18)));
}

TEST(ScriptReader, TakesKeyNamesAsWrittenForTheRunToRead) {
    EXPECT_THAT(parse_script("key Left\nkeydown Ctrl+S\n  keyup ?  \nkey Banana\n", "keys"),
                ::testing::ElementsAre(
                    named(ScriptVerb::key, 1, "Left"), named(ScriptVerb::keydown, 2, "Ctrl+S"),
                    named(ScriptVerb::keyup, 3, "?"), named(ScriptVerb::key, 4, "Banana")));
}

struct BadLine {
    const char* script;
    const char* message;
};

class ScriptReaderRefuses : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptReaderRefuses, NamingTheLine) {
    try {
        parse_script(GetParam().script, "s.txt");
        FAIL() << "accepted " << GetParam().script;
    } catch (const HostError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptReaderRefuses,
    ::testing::Values(
        BadLine{"clik 5000", "s.txt:1: unknown command 'clik'"},
        BadLine{"quit\n\n# fine\nCLICK 5000", "s.txt:4: unknown command 'CLICK'"},
        BadLine{"click", "s.txt:1: the window identifier must be a number from 1 to 65535"},
        BadLine{"click 0",
                "s.txt:1: the window identifier must be a number from 1 to 65535, not '0'"},
        BadLine{"click 65536",
                "s.txt:1: the window identifier must be a number from 1 to 65535, not '65536'"},
        BadLine{"click +5000",
                "s.txt:1: the window identifier must be a number from 1 to 65535, not '+5000'"},
        BadLine{"click 5000x",
                "s.txt:1: the window identifier must be a number from 1 to 65535, not '5000x'"},
        BadLine{"click 99999999999999999999",
                "s.txt:1: the window identifier must be a number from 1 to 65535, not "
                "'99999999999999999999'"},
        BadLine{"click 5000 5001", "s.txt:1: click takes one window identifier"},
        BadLine{"release now", "s.txt:1: release takes nothing"},
        BadLine{"quit 1", "s.txt:1: quit takes nothing"},
        BadLine{"move 10", "s.txt:1: Y must be a number from 0 to 575"},
        BadLine{"move 929 0", "s.txt:1: X must be a number from 0 to 928, not '929'"},
        BadLine{"move 0 -1", "s.txt:1: Y must be a number from 0 to 575, not '-1'"},
        BadLine{"move 1 2 3", "s.txt:1: move takes X and Y"},
        BadLine{"wait 60001", "s.txt:1: the milliseconds must be a number from 0 to 60000, not "
                              "'60001'"},
        BadLine{"wait 1.5", "s.txt:1: the milliseconds must be a number from 0 to 60000, not "
                            "'1.5'"},
        BadLine{"set", "s.txt:1: set needs a name"},
        BadLine{"set strIpAddr", "s.txt:1: missing value"},
        BadLine{"set strIpAddr   \t", "s.txt:1: missing value"},
        BadLine{"set 1st x", "s.txt:1: '1st' is not a name"},
        BadLine{"set str-ip x", "s.txt:1: 'str-ip' is not a name"},
        BadLine{"set a \"open", "s.txt:1: the quoted text has no closing quote"},
        BadLine{"set a \"x\" y", "s.txt:1: text after the closing quote"},
        BadLine{"set a \"\\n\"",
                "s.txt:1: only \\\" and \\\\ may follow a backslash in quoted text"},
        BadLine{"key", "s.txt:1: key needs a key name"},
        BadLine{"keydown Ctrl S", "s.txt:1: keydown takes one key name"},
        BadLine{"call", "s.txt:1: call needs a name"},
        BadLine{"call About Box", "s.txt:1: call takes one method name"},
        BadLine{"screenshot", "s.txt:1: missing file name"},
        BadLine{"wait 1\r\nwait 2\r\nwait x\r\n",
                "s.txt:3: the milliseconds must be a number from 0 to 60000, not 'x'"}));

TEST(ScriptReader, ReadsStandardInputForADash) {
    std::istringstream input("click 5001\nquit\n");
    EXPECT_THAT(
        read_script("-", input),
        ::testing::ElementsAre(numbered(ScriptVerb::click, 1, 5001), command(ScriptVerb::quit, 2)));

    std::istringstream bad("wait\n");
    EXPECT_THROW(
        {
            try {
                read_script("-", bad);
            } catch (const HostError& error) {
                EXPECT_THAT(error.what(), HasSubstr("<stdin>:1: "));
                throw;
            }
        },
        HostError);
}

TEST(ScriptReader, RefusesAnEndlessInput) {
    std::istringstream input(std::string(kScriptMaxBytes + 1, '\n'));
    try {
        read_script("-", input);
        FAIL() << "read an input larger than the limit";
    } catch (const HostError& error) {
        EXPECT_STREQ(error.what(), "<stdin>: the script is larger than 1 MiB");
    }
}

TEST(ScriptReader, ReadsAFileAndNamesItInMessages) {
    nalvtest::ScratchFolder scratch;
    ASSERT_TRUE(scratch.Make("nalv-script"));
    const std::filesystem::path dir = scratch.Path();
    const std::string path = (dir / "tour.txt").string();
    std::ofstream(path) << "call AboutBox\nmove 1\n";
    std::istringstream unused;

    try {
        read_script(path, unused);
        FAIL() << "accepted a bad second line";
    } catch (const HostError& error) {
        EXPECT_EQ(std::string(error.what()), path + ":2: Y must be a number from 0 to 575");
    }
    try {
        read_script((dir / "missing.txt").string(), unused);
        FAIL() << "read a missing file";
    } catch (const HostError& error) {
        EXPECT_THAT(error.what(), HasSubstr("missing.txt: No such file or directory"));
    }
    EXPECT_THROW(read_script(dir.string(), unused), HostError);
}

} // namespace
