// How the compiler reads scripts, headers and the files that resources embed: through a function,
// so that tests can hand it files that live only in memory.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace rc {

// The bytes of the file, or nothing when it cannot be read.
using FileLoader = std::function<std::optional<std::string>(const std::filesystem::path&)>;

std::optional<std::string> read_disk_file(const std::filesystem::path& path);

} // namespace rc
