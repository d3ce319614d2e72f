// Where the container gets the page that embeds the control: an http:// address, a file://
// address or a local path, read with the same bounds, and the address the page is known by.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

struct PageSourceOptions {
    // Bounds the connection, each wait and the whole exchange of a page from the network.
    std::chrono::milliseconds timeout{10000};
    std::size_t max_bytes = 4 * 1024 * 1024;
};

struct LoadedPage {
    // What the browser service reports as the page's LocationURL: an http:// address exactly as
    // given, credentials included, since the control takes the DVR's account from it; for a
    // local page its file:// address.
    std::string location_url;
    std::string html;
};

// The page at address. Throws HostError with one line naming the address (its password
// hidden) and the reason: an unsupported scheme, a malformed address, a failed fetch or read.
LoadedPage load_page(std::string_view address, const PageSourceOptions& options = {});
