// The command line that the build's compilers share (one source in, one file out, a dependency
// file and the directories to look for included files in), and how they write what they made.
#pragma once

#include <CLI/CLI.hpp>

#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace tools {

// How the help describes the shared arguments; each compiler words them for its own source.
struct CompilerCommandHelp {
    std::string input_name;
    std::string input_help;
    std::string output_help;
    std::string include_help;
};

class CompilerCommand {
public:
    // Adds the input, then the program's own options, then -o/--output, --depfile and
    // -I/--include to app. That order is the order of the help and of the "is required" checks.
    CompilerCommand(std::string program, CLI::App& app, const CompilerCommandHelp& help,
                    const std::function<void()>& add_own_options = {});

    // The options write into this object, so it stays where the app was given it.
    CompilerCommand(const CompilerCommand&) = delete;
    CompilerCommand& operator=(const CompilerCommand&) = delete;

    const std::filesystem::path& input() const { return input_; }
    const std::vector<std::filesystem::path>& include_dirs() const { return include_dirs_; }

    // Writes bytes to the output and then, when one was asked for, the dependency file that
    // makes the output depend on each of dependencies. Throws when a file cannot be written.
    void write_outputs(const std::string& bytes,
                       const std::vector<std::filesystem::path>& dependencies) const;

    // Runs compile and returns the program's exit status: 0 when it returns, 1 when it throws.
    // A LocatedError already begins with its file and line and is shown as it is; any other
    // failure is shown after the program's name.
    template <typename LocatedError, typename Compile>
    int run(Compile&& compile) const {
        try {
            compile();
        } catch (const LocatedError& error) {
            std::cerr << error.what() << "\n";
            return 1;
        } catch (const std::exception& error) {
            std::cerr << program_ << ": " << error.what() << "\n";
            return 1;
        }
        return 0;
    }

private:
    std::string program_;
    std::filesystem::path input_;
    std::filesystem::path output_;
    std::filesystem::path depfile_;
    std::vector<std::filesystem::path> include_dirs_;
};

} // namespace tools
