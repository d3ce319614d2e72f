// The nalv_rc program as the build runs it: its exit status, its message, and its outputs.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The status is the program's exit code, or -1 when the pipe could not be opened or the shell was
// ended by a signal.
struct CommandResult {
    int status;
    std::string output;
};

CommandResult run(const std::string& arguments) {
    // popen reads standard output alone, so standard error is folded into it to catch the fault
    // messages too. A shell splits the line, so arguments must already be in shell form.
    const std::string command = std::string(NALV_RC_PATH) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    // pclose waits for the program and gives a wait status, not an exit code. The -1 for a pipe
    // that never opened does not count as a normal exit, so it comes out as -1 below.
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class RcCommand : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() /
               ("nalv_rc_test_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }

    std::string arguments(const fs::path& script) {
        return script.string() + " --module TEST.MOD --function TestInstance --output " +
               (dir_ / "out.cpp").string() + " --depfile " + (dir_ / "out.d").string();
    }

    fs::path dir_;
};

TEST_F(RcCommand, WritesTheTableAndADependencyFile) {
    write("ids.h", "#define IDS_ONE 1\n");
    // No include folder is passed to the program, so ids.h has to be found beside the script.
    const fs::path script =
        write("ok.rc", "#include \"ids.h\"\nSTRINGTABLE BEGIN IDS_ONE \"one\" END\n");
    const CommandResult result = run(arguments(script));
    ASSERT_EQ(result.status, 0) << result.output;
    std::ifstream source(dir_ / "out.cpp");
    const std::string text((std::istreambuf_iterator<char>(source)), {});
    EXPECT_NE(text.find("\"TEST.MOD\""), std::string::npos);
    EXPECT_NE(text.find("HINSTANCE TestInstance()"), std::string::npos);
    EXPECT_NE(text.find("visibility(\"hidden\")"), std::string::npos);
    std::ifstream depfile(dir_ / "out.d");
    const std::string rule((std::istreambuf_iterator<char>(depfile)), {});
    // Searching backwards from position 0 matches only at the very start: the rule must open with
    // the output as its target.
    EXPECT_EQ(rule.rfind((dir_ / "out.cpp").string() + ":", 0), 0u) << rule;
    EXPECT_NE(rule.find((dir_ / "ids.h").string()), std::string::npos) << rule;
}

TEST_F(RcCommand, FailsWithFileAndLineAndLeavesNoOutput) {
    // The bad escape sits on the third line of the script, which is the line the message must
    // name.
    const fs::path script = write("bad.rc", "STRINGTABLE\nBEGIN\n  1 \"a\\qb\"\nEND\n");
    const CommandResult result = run(arguments(script));
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.output.find(script.string() + ":3: unknown escape sequence"),
              std::string::npos)
        << result.output;
    EXPECT_FALSE(fs::exists(dir_ / "out.cpp"));
}

TEST_F(RcCommand, RefusesAFunctionNameThatIsNotAnIdentifier) {
    const fs::path script = write("ok.rc", "STRINGTABLE BEGIN 1 \"one\" END\n");
    // The script itself is valid, so the refusal can only come from the name, which starts with a
    // digit.
    const CommandResult result = run(script.string() + " --module M --function 9lives --output " +
                                     (dir_ / "out.cpp").string());
    EXPECT_NE(result.status, 0);
    EXPECT_FALSE(fs::exists(dir_ / "out.cpp"));
}

} // namespace
