// The compilers' shared command line and the writing of their output and dependency files.
#include "tools/common/compiler_command.h"

#include <fstream>
#include <stdexcept>
#include <utility>

namespace tools {

namespace {

// Make-style escaping of a path in a dependency file.
std::string depfile_path(const std::filesystem::path& path) {
    std::string out;
    for (char c : std::filesystem::absolute(path).lexically_normal().string()) {
        if (c == ' ' || c == '#')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

// Writes through a temporary file, so that a failed run never leaves a half-written output
// that the build would take as up to date.
void write_atomically(const std::filesystem::path& path, const std::string& bytes) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << bytes;
        out.close();
        if (!out)
            throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path);
}

} // namespace

CompilerCommand::CompilerCommand(std::string program, CLI::App& app,
                                 const CompilerCommandHelp& help,
                                 const std::function<void()>& add_own_options)
    : program_(std::move(program)) {
    app.add_option(help.input_name, input_, help.input_help)->required();
    if (add_own_options)
        add_own_options();
    app.add_option("-o,--output", output_, help.output_help)->required();
    app.add_option("--depfile", depfile_, "a dependency file listing every file read");
    app.add_option("-I,--include", include_dirs_, help.include_help);
}

void CompilerCommand::write_outputs(const std::string& bytes,
                                    const std::vector<std::filesystem::path>& dependencies) const {
    write_atomically(output_, bytes);
    if (depfile_.empty())
        return;
    std::string rule = depfile_path(output_) + ":";
    for (const auto& dependency : dependencies)
        rule += " " + depfile_path(dependency);
    write_atomically(depfile_, rule + "\n");
}

} // namespace tools
