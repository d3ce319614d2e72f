/*
 * Picks the larger unit that divides the size exactly: 65536 gives "64 KiB", 1025 gives "1025
 * bytes", 0 gives "0 bytes".
 */
#include "host/byte_size_text.h"

std::string byte_size_text(std::size_t bytes) {
    constexpr std::size_t kKiB = 1024;
    constexpr std::size_t kMiB = 1024 * 1024;
    if (bytes != 0 && bytes % kMiB == 0)
        return std::to_string(bytes / kMiB) + " MiB";
    if (bytes != 0 && bytes % kKiB == 0)
        return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}
