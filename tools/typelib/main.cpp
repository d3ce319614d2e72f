// nalv_typelib: compiles a type-library source into the type-library file that a module's
// resource script embeds as TYPELIB 1.
#include "tools/typelib/typelib_compiler.h"
#include "tools/typelib/typelib_error.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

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

int main(int argc, char** argv) {
    CLI::App app{"Compiles a type-library source into a type-library file."};
    std::filesystem::path source;
    std::filesystem::path output;
    std::filesystem::path depfile;
    std::vector<std::filesystem::path> include_dirs;
    app.add_option("source", source, "the type-library source (.odl)")->required();
    app.add_option("-o,--output", output, "the type-library file to write")->required();
    app.add_option("--depfile", depfile, "a dependency file listing every file read");
    app.add_option("-I,--include", include_dirs, "a directory to look for headers in");
    CLI11_PARSE(app, argc, argv);

    try {
        const tlb::CompiledTypeLib compiled = tlb::compile_typelib(source, include_dirs);
        write_atomically(output, std::string(compiled.bytes.begin(), compiled.bytes.end()));
        if (!depfile.empty()) {
            std::string rule = depfile_path(output) + ":";
            for (const auto& dependency : compiled.dependencies)
                rule += " " + depfile_path(dependency);
            write_atomically(depfile, rule + "\n");
        }
    } catch (const tlb::TypelibError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "nalv_typelib: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
