/*
 * Turns a source into the bytes of a type library: the parser pulls tokens through the
 * preprocessor, and the resulting model is encoded, then decoded again as a check. compile_typelib
 * reads a file and leaves the work to compile_typelib_text. A source that cannot be opened and a
 * failed encoding or decoding throw, so no partial result is returned.
 */
#include "tools/typelib/typelib_compiler.h"

#include "platform/com/typelib_file.h"
#include "tools/typelib/parser.h"
#include "tools/typelib/typelib_error.h"

#include <fstream>
#include <sstream>

namespace tlb {

CompiledTypeLib compile_typelib_text(const std::string& text, const std::string& file_name,
                                     const std::filesystem::path& base_dir,
                                     const std::vector<std::filesystem::path>& include_dirs) {
    Preprocessor preprocessor(text, file_name, base_dir, include_dirs);
    Parser parser(preprocessor);
    CompiledTypeLib compiled;
    compiled.library = parser.parse();
    // Headers are found while the parser pulls tokens, so the list is complete only after parse().
    compiled.dependencies = preprocessor.headers();

    // The parser keeps every rule of the file, so both steps failing here would be a fault of
    // this program, not of the source; reading the bytes back proves the file sound.
    const SourceLocation whole{file_name, 0};
    if (FAILED(TypeLibFileEncode(compiled.library, &compiled.bytes)))
        throw TypelibError(whole, "the library breaks a rule of the type-library file");
    TypeLibData check{};
    if (FAILED(TypeLibFileDecode(compiled.bytes.data(), compiled.bytes.size(), &check)))
        throw TypelibError(whole, "the written type-library file does not read back");
    return compiled;
}

CompiledTypeLib compile_typelib(const std::filesystem::path& source,
                                const std::vector<std::filesystem::path>& include_dirs) {
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw TypelibError({source.string(), 0}, "cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    CompiledTypeLib compiled =
        compile_typelib_text(text.str(), source.string(), source.parent_path(), include_dirs);
    // The text compiler lists headers alone; the source goes in front, made absolute and
    // normalized as they are.
    compiled.dependencies.insert(compiled.dependencies.begin(),
                                 std::filesystem::absolute(source).lexically_normal());
    return compiled;
}

} // namespace tlb
