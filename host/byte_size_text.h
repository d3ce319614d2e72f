// Sizes in messages, written the way the limits were chosen: "4 MiB", "64 KiB", "100 bytes".
#pragma once

#include <cstddef>
#include <string>

std::string byte_size_text(std::size_t bytes);
