// nalv_typelib: compiles a type-library source into the type-library file that a module's
// resource script embeds as TYPELIB 1.
#include "tools/common/compiler_command.h"
#include "tools/typelib/typelib_compiler.h"
#include "tools/typelib/typelib_error.h"

#include <CLI/CLI.hpp>

#include <string>

int main(int argc, char** argv) {
    CLI::App app{"Compiles a type-library source into a type-library file."};
    tools::CompilerCommand command("nalv_typelib", app,
                                   {"source", "the type-library source (.odl)",
                                    "the type-library file to write",
                                    "a directory to look for headers in"});
    CLI11_PARSE(app, argc, argv);

    // CLI11_PARSE returns from main itself on a bad command line or a help request, so this point
    // is reached only with the arguments parsed.
    return command.run<tlb::TypelibError>([&] {
        const tlb::CompiledTypeLib compiled =
            tlb::compile_typelib(command.input(), command.include_dirs());
        // The iterator range copies every byte, including NULs, at which a string built from a
        // bare char pointer would stop.
        command.write_outputs(std::string(compiled.bytes.begin(), compiled.bytes.end()),
                              compiled.dependencies);
    });
}
