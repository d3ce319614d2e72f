// Reading files from the disk for the compiler.
#include "tools/rc/file_loader.h"

#include <fstream>
#include <iterator>

namespace rc {

// Loads a whole file in binary mode, so its bytes arrive unchanged, and reports failure as an
// empty optional; a readable file of zero length gives an empty string.
std::optional<std::string> read_disk_file(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

} // namespace rc
