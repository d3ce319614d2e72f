#include "host/file_url.h"

#include "host/host_error.h"
#include "host/percent_encoding.h"

#include <algorithm>

namespace {

constexpr std::string_view kScheme = "file://";

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return out;
}

} // namespace

std::string file_url_from_path(const std::filesystem::path& path) {
    const std::filesystem::path absolute = std::filesystem::absolute(path).lexically_normal();
    return std::string(kScheme) + percent_encode_path(absolute.string());
}

std::filesystem::path path_from_file_url(std::string_view url) {
    if (lower_ascii(url.substr(0, kScheme.size())) != kScheme)
        throw HostError("the address does not begin with file://");
    std::string_view rest = url.substr(kScheme.size());
    rest = rest.substr(0, rest.find_first_of("?#"));
    const std::size_t slash = rest.find('/');
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && lower_ascii(host) != "localhost")
        throw HostError("a file:// address can only name a file on this machine, not on " +
                        std::string(host));
    if (slash == std::string_view::npos)
        throw HostError("the file:// address has no path");
    const auto path = percent_decode(rest.substr(slash));
    if (!path)
        throw HostError("the file:// address has a bad % escape");
    if (path->find('\0') != std::string::npos)
        throw HostError("the file:// address has an escaped zero byte");
    return std::filesystem::path(*path).lexically_normal();
}
