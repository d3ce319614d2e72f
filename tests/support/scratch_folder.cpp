/*
 * Creates a uniquely named temporary folder and later removes it, along with the environment
 * variables pointed into it. Make has to succeed before Export, whose paths build on the one Make
 * stores.
 */
#include "tests/support/scratch_folder.h"

#include <cstdlib>
#include <filesystem>

namespace nalvtest {

bool ScratchFolder::Make(const char* prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        return false;
    m_path = pattern;
    return true;
}

std::string ScratchFolder::Export(const char* variable, const std::string& name) {
    const std::string path = File(name);
    setenv(variable, path.c_str(), 1);
    m_variables.emplace_back(variable);
    return path;
}

void ScratchFolder::Remove() {
    for (auto variable = m_variables.rbegin(); variable != m_variables.rend(); ++variable)
        unsetenv(variable->c_str());
    m_variables.clear();
    // Empty after a failed Make or an earlier Remove, so the destructor's call then deletes
    // nothing.
    if (!m_path.empty())
        std::filesystem::remove_all(m_path);
    m_path.clear();
}

} // namespace nalvtest
