// Reading a page from a local file, bounded like a page from the network.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// The whole file. Throws HostError with the reason alone (the system's text for a file that
// cannot be opened, "not a regular file", or the size limit) when it cannot be read or holds
// more than max_bytes.
std::string read_page_file(const std::filesystem::path& path, std::size_t max_bytes);
