// nalv_rc: compiles a module's resource script into the C++ source of its resource table.
#include "tools/common/compiler_command.h"
#include "tools/rc/rc_error.h"
#include "tools/rc/script_compiler.h"
#include "tools/rc/table_writer.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <iostream>
#include <sstream>

namespace {

// Runs one compilation from the command line: options are parsed and checked, the script is
// compiled, and the generated source is passed on together with the files it depends on. The
// is_identifier() check comes before any script is read.
bool is_identifier(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Compiles a resource script into the C++ source of a module's resource table."};
    rc::TableOptions options;
    tools::CompilerCommand command(
        "nalv_rc", app,
        {"script", "the resource script (.rc)", "the C++ source to write",
         "a directory to look for included files in"},
        [&] {
            app.add_option("--module", options.module_name, "the module's name, e.g. NALVWEB.OCX")
                ->required();
            app.add_option("--function", options.function_name,
                           "the name of the function that returns the module's instance handle")
                ->required();
        });
    // On a bad command line, and for --help, this macro returns from main with CLI11's exit code,
    // so the code below sees the required options filled in.
    CLI11_PARSE(app, argc, argv);

    if (!is_identifier(options.function_name)) {
        std::cerr << "nalv_rc: --function must be a C++ identifier, not \"" << options.function_name
                  << "\"\n";
        return 2;
    }
    // Only the file name is kept, without its directories.
    options.script_name = command.input().filename().string();
    return command.run<rc::RcError>([&] {
        const rc::ResourceScript compiled =
            rc::compile_script(command.input(), command.include_dirs());
        // The source is built fully in memory, so an error thrown while compiling or rendering
        // leaves write_outputs() uncalled.
        std::ostringstream source;
        rc::TableWriter(compiled, options).write(source);
        command.write_outputs(source.str(), compiled.dependencies);
    });
}
