// The DVR's key codes as its key-control CGI understands them: the button each code stands for,
// and the KeyValue text that carries a code in a request.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The button a key code stands for, or nothing for a code the DVR does not know.
std::optional<std::string_view> key_name(std::uint8_t code);

// The code in a KeyValue text: "0x" (or "0X") and one or two hexadecimal digits, nothing else;
// nothing for any other text.
std::optional<std::uint8_t> parse_key_value(std::string_view text);

// The code as the control writes it: "0x" and two lower-case hexadecimal digits.
std::string format_key_code(std::uint8_t code);
