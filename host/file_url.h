// file:// addresses of local pages: the address a page read from disk is known by, and the path
// an address given by the user names.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// "file://" followed by the absolute, normalised path with its special bytes percent-escaped.
std::string file_url_from_path(const std::filesystem::path& path);

// The local path that a "file://" address names (the scheme in any case, the host empty or
// "localhost"); query and fragment are dropped. Throws HostError for another host, a relative
// path, a bad escape or an escaped zero byte.
std::filesystem::path path_from_file_url(std::string_view url);
