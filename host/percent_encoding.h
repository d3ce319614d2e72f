// Percent escapes of URLs: decoding what a user or a page wrote, and encoding a file path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text with every "%XX" replaced by its byte; nothing when a "%" is not followed by two
// hexadecimal digits.
std::optional<std::string> percent_decode(std::string_view text);

// The path with every byte except the unreserved characters and "/" written as "%XX".
std::string percent_encode_path(std::string_view path);

// The text with every byte except the unreserved characters written as "%XX": a user name or
// password put into an address.
std::string percent_encode_component(std::string_view text);
