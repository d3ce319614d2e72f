// Reading a small file whole, with a bound on its size and the system's reason when it fails.
#pragma once

#include <cstddef>
#include <string>

enum class WholeFileRead { ok, failed, too_large };

// Reads the file at path into content. failed leaves errno's value in *error; too_large means it
// holds more than max_bytes. extra_flags are added to open's (O_NONBLOCK, for one).
WholeFileRead read_whole_file(const std::string& path, std::size_t max_bytes, std::string& content,
                              int* error, int extra_flags = 0);
