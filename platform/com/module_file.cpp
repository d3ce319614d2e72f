/*
 * Finds a module's path on disk. A null handle means the program itself, read from /proc/self/exe;
 * otherwise the module's name is compared with the base name of each loaded object until one
 * matches. The result is made absolute where possible, then copied out with Win32 truncation
 * rules.
 */
#include "platform/com/module_file.h"

#include "platform/gdi/resource.h"

#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string ProgramPath() {
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink does not terminate the buffer, so the string is built from the returned length;
    // failure gives an empty path.
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

const char* BaseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

struct Search {
    const char* name;
    std::string path;
};

int VisitLoadedObject(dl_phdr_info* info, size_t, void* context) {
    auto* search = static_cast<Search*>(context);
    // The program itself is listed without a name.
    const std::string path =
        info->dlpi_name != nullptr && info->dlpi_name[0] != '\0' ? info->dlpi_name : ProgramPath();
    if (!path.empty() && std::strcmp(BaseName(path.c_str()), search->name) == 0) {
        search->path = path;
        // A nonzero return stops dl_iterate_phdr, so the first match wins.
        return 1;
    }
    return 0;
}

} // namespace

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    if (lpFilename == nullptr || nSize == 0)
        return 0;
    lpFilename[0] = '\0';
    std::string path;
    if (hModule == nullptr) {
        path = ProgramPath();
    } else {
        const char* name = GetModuleName(hModule);
        if (name == nullptr)
            return 0;
        Search search{name, {}};
        dl_iterate_phdr(VisitLoadedObject, &search);
        path = search.path;
    }
    if (path.empty())
        return 0;
    // A module opened by a relative path is listed under that path; the registry needs one
    // that holds from any working directory.
    if (char* absolute = realpath(path.c_str(), nullptr)) {
        // realpath allocates its result when given no buffer, hence the free. If it fails, the
        // path stays as listed.
        path = absolute;
        std::free(absolute);
    }
    // The terminator needs a byte too: a 10-character path fits nSize 11 and returns 10, but with
    // nSize 10 it is cut to 9 characters and returns 10.
    if (path.size() >= nSize) {
        std::memcpy(lpFilename, path.data(), nSize - 1);
        lpFilename[nSize - 1] = '\0';
        return nSize;
    }
    std::memcpy(lpFilename, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}
