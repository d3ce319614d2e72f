// A compiled dialog template and its controls, as the script describes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

struct DialogControl {
    std::string class_name; // "BUTTON", "STATIC", ... or the class the script named
    std::string text;
    uint16_t id = 0;
    uint32_t style = 0;
    uint32_t ex_style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t icon_id = 0; // the resource an ICON control (or a numbered CONTROL text) shows
};

struct DialogResource {
    uint16_t id = 0;
    bool extended = false; // DIALOGEX
    uint32_t style = 0;
    uint32_t ex_style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    std::string font_name;
    uint16_t font_size = 0;
    uint16_t font_weight = 0;
    uint8_t font_italic = 0;
    uint8_t font_charset = 0;
    std::vector<DialogControl> controls;
};

} // namespace rc
