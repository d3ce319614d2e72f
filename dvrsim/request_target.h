// Request targets in the absolute form ("http://host:port/path") that the control sends even when
// it talks to the DVR directly.
#pragma once

#include <string_view>

// The origin-form path of a request path: for "http://authority/rest" it is "/rest" ("/" when
// nothing follows the authority); any other path is returned as it is.
std::string_view origin_path(std::string_view path);
