/*
 * Splits a file at its newlines, which getline drops; a last line without one still counts.
 */
#include "tests/support/read_lines.h"

#include <fstream>

namespace nalvtest {

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

} // namespace nalvtest
