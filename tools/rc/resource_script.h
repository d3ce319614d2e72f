// Everything one resource script compiles to, before it is written out as a table.
#pragma once

#include "tools/rc/dialog_resource.h"
#include "tools/rc/version_resource.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rc {

// A resource that is a file's bytes: a bitmap, an icon, a type library.
struct FileResource {
    uint16_t type = 0;
    uint16_t id = 0;
    std::string bytes;
};

struct StringResource {
    uint16_t id = 0;
    std::string text; // UTF-8
};

struct ResourceScript {
    std::vector<StringResource> strings;
    std::vector<FileResource> files;
    std::vector<DialogResource> dialogs;
    std::vector<VersionResource> versions;
    std::vector<std::filesystem::path> dependencies; // every file read, the script first
};

} // namespace rc
