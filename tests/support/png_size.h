// The size of a picture the code under test saved, read from the PNG file's header alone.
#pragma once

#include <string>
#include <utility>

namespace nalvtest {

// The PNG file's width and height; zeros when it is missing or not a PNG file.
std::pair<int, int> PngSize(const std::string& path);

} // namespace nalvtest
