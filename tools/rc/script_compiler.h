// The compiler's front door: a script in, its resources out.
#pragma once

#include "tools/rc/file_loader.h"
#include "tools/rc/resource_script.h"

#include <filesystem>
#include <vector>

namespace rc {

// Throws RcError, with the file and line, at the first fault.
ResourceScript compile_script(const std::filesystem::path& script,
                              const std::vector<std::filesystem::path>& include_dirs,
                              const FileLoader& loader = read_disk_file);

} // namespace rc
