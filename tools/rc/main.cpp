// nalv_rc: compiles a module's resource script into the C++ source of its resource table.
#include "tools/rc/rc_error.h"
#include "tools/rc/script_compiler.h"
#include "tools/rc/table_writer.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

bool is_identifier(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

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
void write_atomically(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out)
            throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Compiles a resource script into the C++ source of a module's resource table."};
    std::filesystem::path script;
    std::filesystem::path output;
    std::filesystem::path depfile;
    std::vector<std::filesystem::path> include_dirs;
    rc::TableOptions options;
    app.add_option("script", script, "the resource script (.rc)")->required();
    app.add_option("--module", options.module_name, "the module's name, e.g. NALVWEB.OCX")
        ->required();
    app.add_option("--function", options.function_name,
                   "the name of the function that returns the module's instance handle")
        ->required();
    app.add_option("-o,--output", output, "the C++ source to write")->required();
    app.add_option("--depfile", depfile, "a dependency file listing every file read");
    app.add_option("-I,--include", include_dirs, "a directory to look for included files in");
    CLI11_PARSE(app, argc, argv);

    if (!is_identifier(options.function_name)) {
        std::cerr << "nalv_rc: --function must be a C++ identifier, not \"" << options.function_name
                  << "\"\n";
        return 2;
    }
    options.script_name = script.filename().string();
    try {
        const rc::ResourceScript compiled = rc::compile_script(script, include_dirs);
        std::ostringstream source;
        rc::TableWriter(compiled, options).write(source);
        write_atomically(output, source.str());
        if (!depfile.empty()) {
            std::string rule = depfile_path(output) + ":";
            for (const auto& dependency : compiled.dependencies)
                rule += " " + depfile_path(dependency);
            write_atomically(depfile, rule + "\n");
        }
    } catch (const rc::RcError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "nalv_rc: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
