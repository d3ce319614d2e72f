// The command line and the file writing that the resource and type-library compilers share.
#include "tools/common/compiler_command.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The first text names the positional argument, as the expected "source is required" below shows.
const tools::CompilerCommandHelp kHelp{"source", "the source", "the file to write",
                                       "a directory of headers"};

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test a folder of its own and a command registered on app_. Members are built in the
// order they are declared, and command_ uses app_ and, through its callback, own_, so both have to
// stay above it.
class CompilerCommandTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests apart when several run at the same time.
        dir_ = fs::temp_directory_path() /
               ("nalv_compiler_command_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Parses arguments as the program would; the text of a failed parse, empty when it passed.
    std::string parse(std::vector<std::string> arguments) {
        // CLI11 takes a vector of arguments last first, because it pops them off the back.
        std::reverse(arguments.begin(), arguments.end());
        try {
            app_.parse(arguments);
        } catch (const CLI::ParseError& error) {
            return error.what();
        }
        return {};
    }

    fs::path dir_;
    CLI::App app_{"test"};
    std::string own_;
    tools::CompilerCommand command_{"nalv_test", app_, kHelp,
                                    [this] { app_.add_option("--own", own_)->required(); }};
};

TEST_F(CompilerCommandTest, ReadsTheSharedArgumentsAndTheProgramsOwn) {
    // -I and --include are two spellings of one option, and the directories keep their order on
    // the command line.
    ASSERT_EQ(parse({"in.src", "--own", "x", "-o", "out", "-I", "a", "--include", "b"}), "");
    EXPECT_EQ(command_.input(), "in.src");
    EXPECT_EQ(own_, "x");
    EXPECT_EQ(command_.include_dirs(), (std::vector<fs::path>{"a", "b"}));
}

TEST_F(CompilerCommandTest, ChecksTheInputFirstThenTheOwnOptionsThenTheOutput) {
    // Each case supplies what the one before it lacked, so the next gap is the one reported. This
    // pins the place of the callback's options: after the input, before --output.
    const struct {
        std::vector<std::string> arguments;
        const char* missing;
    } cases[] = {
        {{}, "source is required"},
        {{"in.src"}, "--own is required"},
        {{"in.src", "--own", "x"}, "--output is required"},
    };
    for (const auto& c : cases) {
        // A new app for each case keeps earlier parses out of it. The fixture's parse() is not
        // used, as it returns only the text and the type of the error matters here too.
        CLI::App app{"test"};
        std::string own;
        tools::CompilerCommand command("nalv_test", app, kHelp,
                                       [&] { app.add_option("--own", own)->required(); });
        std::vector<std::string> reversed(c.arguments.rbegin(), c.arguments.rend());
        try {
            app.parse(reversed);
            ADD_FAILURE() << "no error for " << c.missing;
        } catch (const CLI::RequiredError& error) {
            EXPECT_STREQ(error.what(), c.missing);
        }
    }
}

TEST_F(CompilerCommandTest, WritesTheOutputAndAnEscapedDependencyRule) {
    // One name with the characters that need escaping in a make rule: the space and # get a
    // backslash, and $ is doubled.
    const fs::path odd = dir_ / "a b#c$d.h";
    // The length is given because the text holds a null byte, where a plain literal would stop: 3
    // + 1 + 4 = 8.
    const std::string bytes("one\0two\n", 8);
    ASSERT_EQ(parse({"in.src", "--own", "x", "-o", (dir_ / "out.bin").string(), "--depfile",
                     (dir_ / "out.d").string()}),
              "");
    // The folder sub is never created, so the ".." in the second path has to be resolved from the
    // text alone to give odd.h in the rule.
    command_.write_outputs(bytes, {dir_ / "in.src", dir_ / "sub" / ".." / "odd.h", odd});
    EXPECT_EQ(read(dir_ / "out.bin"), bytes);
    const std::string d = dir_.string();
    EXPECT_EQ(read(dir_ / "out.d"),
              d + "/out.bin: " + d + "/in.src " + d + "/odd.h " + d + "/a\\ b\\#c$$d.h\n");
    EXPECT_FALSE(fs::exists(dir_ / "out.bin.tmp"));
    EXPECT_FALSE(fs::exists(dir_ / "out.d.tmp"));
}

TEST_F(CompilerCommandTest, WithoutADepfileWritesOnlyTheOutput) {
    ASSERT_EQ(parse({"in.src", "--own", "x", "-o", (dir_ / "out.bin").string()}), "");
    command_.write_outputs("text", {dir_ / "in.src"});
    EXPECT_EQ(read(dir_ / "out.bin"), "text");
    // One entry in the folder means out.bin alone: no dependency file and no temporary file left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Stands for a failure whose message already says where it happened. It adds nothing to its base,
// so run can tell it from other failures only by its type.
struct LocatedError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST_F(CompilerCommandTest, RunGivesTheExitStatusAndNamesTheProgramOnlyForUnlocatedFailures) {
    // The folder "missing" is never made, so writing the output must fail; the first two runs
    // below do not write at all.
    ASSERT_EQ(parse({"in.src", "--own", "x", "-o", (dir_ / "missing" / "out.bin").string()}), "");
    EXPECT_EQ(command_.run<LocatedError>([] {}), 0);

    testing::internal::CaptureStderr();
    EXPECT_EQ(command_.run<LocatedError>([] { throw LocatedError("in.src:3: no good"); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "in.src:3: no good\n");

    testing::internal::CaptureStderr();
    EXPECT_EQ(command_.run<LocatedError>([&] { command_.write_outputs("text", {}); }), 1);
    // The message names the .tmp file, the one that could not be opened for writing, and carries
    // the program's name because it is not a LocatedError.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "nalv_test: cannot write " + (dir_ / "missing" / "out.bin.tmp").string() + "\n");
    // A failed write must not create the missing folder either.
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

} // namespace
