/*
 * Converts key codes to button names and to and from their request text. Parsing does not consult
 * the table, so a well-formed code may still have no button; key_name tells.
 */
#include "dvrsim/key_table.h"

#include "platform/sys/hex_digit.h"

#include <array>
#include <utility>

namespace {

// "1 Select" and "Original" send the same code; the control tells them apart only by the viewer
// call it makes first, so the DVR sees one key.
constexpr std::array<std::pair<std::uint8_t, std::string_view>, 26> kKeys{{
    {0xa1, "Camera 1"},   {0xa2, "Camera 2"},    {0xa3, "Camera 3"},
    {0xa4, "Camera 4"},   {0xa5, "Camera 5"},    {0xa6, "Camera 6"},
    {0xa7, "Camera 7"},   {0xa8, "Camera 8"},    {0x10, "Next"},
    {0xa9, "DVR Search"}, {0xad, "DVR Rewind"},  {0xab, "DVR Back"},
    {0xaa, "DVR Play"},   {0xac, "DVR Forward"}, {0xae, "DVR Pause"},
    {0xaf, "DVR REC"},    {0xb0, "DVR Stop"},    {0x13, "1 Select/Original"},
    {0x0d, "4 Select"},   {0xb1, "9 Select"},    {0x16, "Sequence"},
    {0xb2, "Up"},         {0xb3, "Down"},        {0xb4, "Left"},
    {0xb5, "Right"},      {0xb6, "Enter"},
}};

} // namespace

std::optional<std::string_view> key_name(std::uint8_t code) {
    for (const auto& [key, name] : kKeys) {
        if (key == code)
            return name;
    }
    return std::nullopt;
}

std::optional<std::uint8_t> parse_key_value(std::string_view text) {
    // The length test comes first because it makes the two prefix characters safe to read. It also
    // leaves at most two digits, so the value cannot pass 255 and the final cast loses nothing.
    if (text.size() < 3 || text.size() > 4 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return std::nullopt;
    int value = 0;
    for (char c : text.substr(2)) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        // For "0xa9" the value goes from 10 to 10 * 16 + 9 = 169.
        value = value * 16 + digit;
    }
    return static_cast<std::uint8_t>(value);
}

std::string format_key_code(std::uint8_t code) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // The high four bits pick the first digit and the low four the second: 169 gives 10 and 9,
    // hence "0xa9".
    return {'0', 'x', kDigits[code >> 4], kDigits[code & 0x0f]};
}
