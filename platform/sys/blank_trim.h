// The blanks around a value in a header field or a line of settings: spaces and tabs.
#pragma once

#include <string_view>

inline constexpr std::string_view kBlanks = " \t";
// The same with the carriage return that a line may keep at its end.
inline constexpr std::string_view kBlanksAndCr = " \t\r";

// text without any character of front at its start and any character of back at its end.
constexpr std::string_view TrimBlanks(std::string_view text, std::string_view front = kBlanks,
                                      std::string_view back = kBlanks) {
    const std::size_t first = text.find_first_not_of(front);
    if (first == std::string_view::npos)
        return {};
    text.remove_prefix(first);
    return text.substr(0, text.find_last_not_of(back) + 1);
}
