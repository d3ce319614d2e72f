// Where the simulator's password comes from, and how a password file is read.
#include "dvrsim/password_choice.h"
#include "tests/support/scratch_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// One string serves as the expected password and as the text no message may contain, so an error
// that quotes its input is caught.
constexpr char kSecret[] = "s3cr3t-L1ne";

class PasswordChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to write
        // files under an empty folder_.
        ASSERT_TRUE(scratch_.Make("nalv-pwd"));
        folder_ = scratch_.Path();
    }

    std::string write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = folder_ / name;
        // Binary mode keeps \r\n exactly as given. The temporary stream is closed at the end of
        // this statement, so the file is complete before its path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

    // The choice with only --password-file given, "-" reading a pipe that holds input.
    static PasswordChoice from_file(const std::string& path, const std::string& input = {}) {
        int fds[2];
        if (pipe(fds) != 0)
            return {};
        // The whole input goes into the pipe before anything reads it, so it must fit the pipe's
        // buffer; the test strings are a few bytes. The :: is needed because the member write()
        // hides the system call.
        const ssize_t written = ::write(fds[1], input.data(), input.size());
        // The reader sees end of input only once the write end is closed. Left open, an input
        // without a newline, or an empty one, would keep choose_password waiting.
        close(fds[1]);
        PasswordSources sources;
        sources.file = path;
        // A short or failed write gives an empty choice instead of a result for cut-off input.
        // Empty input passes the check, since 0 bytes written equals a size of 0.
        PasswordChoice choice = written == static_cast<ssize_t>(input.size())
                                    ? choose_password(sources, fds[0])
                                    : PasswordChoice{};
        close(fds[0]);
        return choice;
    }

    nalvtest::ScratchFolder scratch_;
    std::filesystem::path folder_;
};

TEST_F(PasswordChoiceTest, TakesTheFirstLineOfTheFileWithoutItsLineEnd) {
    struct Case {
        const char* content;
        const char* password;
    };
    // One line end is dropped, \n or \r\n, and nothing else: the spaces around a password stay,
    // and so does a \r in the middle, as in "a\rb".
    const Case cases[] = {
        {"s3cr3t-L1ne\n", kSecret},           {"s3cr3t-L1ne", kSecret},
        {"s3cr3t-L1ne\r\n", kSecret},         {"s3cr3t-L1ne\nsecond line\n", kSecret},
        {" with spaces \n", " with spaces "}, {"a\rb\n", "a\rb"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, as opening an ofstream truncates what was there.
        const PasswordChoice choice = from_file(write("password", c.content));
        EXPECT_EQ(choice.password, c.password) << c.content;
        EXPECT_THAT(choice.error, IsEmpty()) << c.content;
        EXPECT_THAT(choice.warning, IsEmpty()) << c.content;
    }
}

TEST_F(PasswordChoiceTest, ReadsStandardInputForADash) {
    // The first input ends its password at a newline, the second at the end of input; both must
    // give the same result.
    EXPECT_EQ(from_file("-", "s3cr3t-L1ne\nmore").password, kSecret);
    EXPECT_EQ(from_file("-", "s3cr3t-L1ne").password, kSecret);
    EXPECT_THAT(from_file("-", "").error, HasSubstr("standard input is empty"));
}

TEST_F(PasswordChoiceTest, RefusesFilesThatHoldNoUsablePassword) {
    struct Case {
        std::string path;
        const char* why;
    };
    // The long line holds the secret, and so does the line after an empty first one: neither
    // may come back in the message.
    const Case cases[] = {
        {write("empty", ""), "is empty"},
        {write("blank", "\ns3cr3t-L1ne\n"), "first line of the password file"},
        {write("crlf", "\r\ns3cr3t-L1ne\n"), "first line of the password file"},
        {write("long", std::string(kMaxPasswordLine, 'x') + kSecret + "\n"), "longer than 4096"},
        {(folder_ / "missing").string(), "No such file"},
        {folder_.string(), "Is a directory"},
    };
    // In the long case the run of x alone is kMaxPasswordLine characters, so the 11 of kSecret
    // after it take the line over the limit.
    for (const Case& c : cases) {
        const PasswordChoice choice = from_file(c.path);
        EXPECT_THAT(choice.password, IsEmpty()) << c.path;
        // The message has to give the reason and the path but none of the content; four x in a row
        // are enough to show that part of the long line leaked.
        EXPECT_THAT(choice.error, AllOf(HasSubstr(c.why), HasSubstr(c.path),
                                        Not(HasSubstr(kSecret)), Not(HasSubstr("xxxx"))));
    }
}

TEST_F(PasswordChoiceTest, TakesExactlyOneSource) {
    const std::string file = write("password", "from-file\n");
    struct Case {
        std::optional<std::string> option;
        std::optional<std::string> file;
        std::optional<std::string> environment;
        const char* password;
        const char* error;
    };
    // An unset source is {} and a set but empty one is "", and the two get different errors. The
    // environment gives way to either other source, while option and file together are refused
    // even with the environment set.
    const Case cases[] = {
        {{}, file, {}, "from-file", ""},
        {{}, file, "from-env", "from-file", ""},
        {{}, {}, "from-env", "from-env", ""},
        {"from-option", {}, "from-env", "from-option", ""},
        {"from-option", {}, {}, "from-option", ""},
        {"from-option", file, {}, "", "one way only"},
        {"from-option", file, "from-env", "", "one way only"},
        {{}, {}, {}, "", "--password-file FILE"},
        {{}, {}, "", "", "NALVWEB_DVR_PASSWORD is set but empty"},
        {"", {}, {}, "", "--password is empty"},
    };
    for (const Case& c : cases) {
        const PasswordSources sources{c.option, c.file, c.environment};
        // No case names "-" as its file, so standard input is not needed and -1 stands in for its
        // descriptor.
        const PasswordChoice choice = choose_password(sources, -1);
        EXPECT_EQ(choice.password, c.password) << c.error;
        // An empty error marks a row that must succeed. Every non-empty password in the table
        // starts with "from-", so one substring check catches a message that quotes any of them.
        if (*c.error == '\0')
            EXPECT_THAT(choice.error, IsEmpty());
        else
            EXPECT_THAT(choice.error, AllOf(HasSubstr(c.error), Not(HasSubstr("from-"))));
    }
}

TEST_F(PasswordChoiceTest, WarnsOnlyAboutAPasswordOnTheCommandLine) {
    PasswordSources sources;
    sources.option = kSecret;
    const PasswordChoice option = choose_password(sources, -1);
    EXPECT_THAT(option.warning, AllOf(HasSubstr("visible"), HasSubstr("--password-file"),
                                      HasSubstr("NALVWEB_DVR_PASSWORD"), Not(HasSubstr(kSecret))));
    // The warning is a single line and carries no line end of its own.
    EXPECT_EQ(option.warning.find('\n'), std::string::npos);

    // The option has to be cleared first, as it would otherwise win over the environment and bring
    // its warning back.
    sources.option.reset();
    sources.environment = kSecret;
    EXPECT_THAT(choose_password(sources, -1).warning, IsEmpty());
}

} // namespace
