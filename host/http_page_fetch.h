// One bounded GET of a page from a web server: the body of a 200 answer and nothing else.
#pragma once

#include "host/http_url.h"

#include <chrono>
#include <cstddef>
#include <string>

// The body of the answer to a GET of url, with Basic credentials when the address has them.
// The connection, every wait and the whole exchange are bounded by timeout; redirects are not
// followed. Throws HostError with the reason alone for a failed connection, a broken or late
// answer, a status other than 200, or a body larger than max_bytes.
std::string fetch_http_page(const HttpUrl& url, std::chrono::milliseconds timeout,
                            std::size_t max_bytes);
