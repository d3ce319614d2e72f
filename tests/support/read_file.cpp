/*
 * Copies a file's stream buffer whole into a string, opened as binary so that no byte is
 * translated.
 */
#include "tests/support/read_file.h"

#include <fstream>
#include <sstream>

namespace nalvtest {

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace nalvtest
