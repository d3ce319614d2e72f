/*
 * Fetches the page an address names and returns its text with the address it is known by.
 * load_page chooses the route from the scheme: http goes to the network, while file addresses and
 * plain local paths end in load_file_page. A HostError from parsing, fetching or reading is
 * rethrown with the address or path in front.
 */
#include "host/page_source.h"

#include "host/file_url.h"
#include "host/host_error.h"
#include "host/http_page_fetch.h"
#include "host/http_url.h"
#include "host/page_file.h"

#include <algorithm>
#include <cctype>

namespace {

// The scheme of an address written as "scheme://...", in lower case; empty for a local path.
std::string scheme_of(std::string_view address) {
    const std::size_t end = address.find("://");
    if (end == std::string_view::npos || end == 0)
        return {};
    const std::string_view scheme = address.substr(0, end);
    const bool well_formed =
        std::isalpha(static_cast<unsigned char>(scheme[0])) &&
        std::all_of(scheme.begin(), scheme.end(), [](char c) {
            // The cast matters because the character functions are undefined for negative char
            // values.
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        });
    if (!well_formed)
        return {};
    std::string lower(scheme);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

LoadedPage load_http_page(std::string_view address, const PageSourceOptions& options) {
    try {
        const HttpUrl url = parse_http_url(address);
        return {std::string(address), fetch_http_page(url, options.timeout, options.max_bytes)};
    } catch (const HostError& error) {
        throw HostError("cannot fetch " + std::string(address) + ": " + error.what());
    }
}

LoadedPage load_file_page(const std::filesystem::path& path, const PageSourceOptions& options) {
    try {
        return {file_url_from_path(path), read_page_file(path, options.max_bytes)};
    } catch (const HostError& error) {
        throw HostError("cannot read " + path.string() + ": " + error.what());
    }
}

} // namespace

LoadedPage load_page(std::string_view address, const PageSourceOptions& options) {
    if (address.empty())
        throw HostError("no page given");
    const std::string scheme = scheme_of(address);
    if (scheme.empty())
        return load_file_page(std::filesystem::path(address), options);
    if (scheme == "http")
        return load_http_page(address, options);
    if (scheme == "file") {
        // Only the conversion sits in the try block: load_file_page already puts the path in its
        // own errors, which would otherwise be prefixed twice.
        std::filesystem::path path;
        try {
            path = path_from_file_url(address);
        } catch (const HostError& error) {
            throw HostError("cannot read " + std::string(address) + ": " + error.what());
        }
        return load_file_page(path, options);
    }
    throw HostError("cannot open " + std::string(address) + ": only http:// and file:// " +
                    "pages can be opened, not " + scheme + "://");
}
