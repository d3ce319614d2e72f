// Compiles a type-library source into the bytes of a type-library file.
#pragma once

#include "platform/com/typelib_model.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tlb {

struct CompiledTypeLib {
    TypeLibData library;
    std::vector<BYTE> bytes;
    // The source and every header it included, for the build's dependency file.
    std::vector<std::filesystem::path> dependencies;
};

// Compiles text, named file_name in messages, with quoted includes looked for in base_dir
// first. Throws TypelibError for a mistake in the source.
CompiledTypeLib compile_typelib_text(const std::string& text, const std::string& file_name,
                                     const std::filesystem::path& base_dir,
                                     const std::vector<std::filesystem::path>& include_dirs);

// Compiles the source file; throws TypelibError also when it cannot be read.
CompiledTypeLib compile_typelib(const std::filesystem::path& source,
                                const std::vector<std::filesystem::path>& include_dirs);

} // namespace tlb
