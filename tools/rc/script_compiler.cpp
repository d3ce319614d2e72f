// Preprocessing and parsing, put together.
#include "tools/rc/script_compiler.h"

#include "tools/rc/parser.h"
#include "tools/rc/preprocessor.h"

namespace rc {

// Puts a preprocessor and a parser on the stack for one run and catches nothing, so a fault in
// either one goes straight to the caller.
ResourceScript compile_script(const std::filesystem::path& script,
                              const std::vector<std::filesystem::path>& include_dirs,
                              const FileLoader& loader) {
    Preprocessor preprocessor(script, include_dirs, loader);
    Parser parser(preprocessor);
    return parser.parse();
}

} // namespace rc
