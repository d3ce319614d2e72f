// A temporary folder of one test's own, and the environment variables that point the code under
// test at files in it, so that no test writes into the user's registry, pictures or logs.
#pragma once

#include <string>
#include <vector>

namespace nalvtest {

class ScratchFolder {
public:
    ScratchFolder() = default;
    ~ScratchFolder() { Remove(); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Makes a new folder "PREFIX-XXXXXX" in the temporary directory; false when it cannot.
    bool Make(const char* prefix);
    // The path of a file in the folder.
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    // Sets the variable to the path of a file in the folder, until Remove; that path.
    std::string Export(const char* variable, const std::string& name);
    // Unsets the variables, the last set first, and removes the folder with all it holds.
    void Remove();

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::vector<std::string> m_variables;
};

} // namespace nalvtest
