// A compiled version block: the fixed numbers and the one string table of one translation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rc {

struct VersionResource {
    uint16_t id = 0;
    std::array<uint16_t, 4> file_version{};
    std::array<uint16_t, 4> product_version{};
    uint32_t file_flags_mask = 0;
    uint32_t file_flags = 0;
    uint32_t file_os = 0;
    uint32_t file_type = 0;
    uint32_t file_subtype = 0;
    uint16_t language = 0;
    uint16_t code_page = 0;
    std::vector<std::pair<std::string, std::string>> strings; // in script order
};

} // namespace rc
