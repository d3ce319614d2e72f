#include "dvrsim/request_target.h"

std::string_view origin_path(std::string_view path) {
    constexpr std::string_view kScheme = "http://";
    if (path.size() < kScheme.size())
        return path;
    // The scheme is case-insensitive; the authority is not checked, since the DVR answers for
    // whatever name or address the client reached it by.
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        const char c = path[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != kScheme[i])
            return path;
    }
    const std::size_t slash = path.find('/', kScheme.size());
    return slash == std::string_view::npos ? std::string_view("/") : path.substr(slash);
}
