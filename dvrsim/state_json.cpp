#include "dvrsim/state_json.h"

namespace {

// Every text written here is made by the simulator (names, digits, dashes and colons), so none
// needs escaping.
// Appended piece by piece: GCC 12 takes a literal joined to a string for an overlapping copy
// (a -Wrestrict false positive) in optimised builds.
std::string quoted(std::string_view text) {
    std::string result(1, '"');
    result += text;
    result += '"';
    return result;
}

const char* boolean(bool value) {
    return value ? "true" : "false";
}

} // namespace

std::string state_json(const DvrState& s) {
    std::string cameras;
    for (const int c : s.cameras) {
        if (!cameras.empty())
            cameras += ',';
        cameras += std::to_string(c);
    }
    const std::string menu = std::string("{\"open\":") + boolean(s.menu.open) +
                             ",\"row\":" + quoted(menu_row_name(s.menu.row)) +
                             ",\"values\":{\"camera\":" + std::to_string(s.menu.camera) +
                             ",\"date\":" + quoted(format_date(s.menu.from)) +
                             ",\"time\":" + quoted(format_hour_minute(s.menu.from)) + "}}";
    const std::string playback =
        std::string("{\"active\":") + boolean(s.playback.active) +
        ",\"speed\":" + std::to_string(s.playback.speed) +
        ",\"paused\":" + boolean(s.playback.paused) + ",\"position\":" +
        (s.playback.active ? quoted(format_date_time(s.playback.position)) : "null") + "}";
    return "{\"mode\":" + quoted(view_mode_name(s.mode)) +
           ",\"camera\":" + std::to_string(s.camera) + ",\"page\":" + std::to_string(s.page) +
           ",\"cameras\":[" + cameras + "],\"sequence\":" + boolean(s.sequence) +
           ",\"menu\":" + menu + ",\"playback\":" + playback +
           ",\"recording\":" + boolean(s.recording) +
           ",\"time\":" + quoted(format_date_time(s.now)) + "}\n";
}
