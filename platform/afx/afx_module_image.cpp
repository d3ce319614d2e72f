/*
 * Maps addresses to module states through the base address that dladdr reports for the image an
 * address lies in. Binding and unbinding change one process-wide table, lookups scan it, and all
 * three hold its mutex meanwhile. The path function needs no table: it asks dladdr about the state
 * object itself.
 */
#include "platform/afx/afx_module_image.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Binding {
    const void* imageBase;
    AFX_MODULE_STATE* state;
};

struct Bindings {
    std::mutex lock;
    std::vector<Binding> list;
};

// Images unload from static destructors at exit, after this library's own statics may be gone,
// so the table is never destroyed.
Bindings& TheBindings() {
    static Bindings* bindings = new Bindings;
    return *bindings;
}

const void* ImageBaseOf(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0)
        return nullptr;
    return info.dli_fbase;
}

std::string ProgramPath() {
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

} // namespace

void AfxBindModuleImage(AFX_MODULE_STATE* state) {
    // The state's own address picks the image, so a state on the heap or stack lies in no image
    // and is silently left unbound.
    const void* base = ImageBaseOf(state);
    if (base == nullptr)
        return;
    Bindings& all = TheBindings();
    std::lock_guard<std::mutex> guard(all.lock);
    for (Binding& binding : all.list) {
        // Keeps one entry per image, which lets a lookup stop at its first match.
        if (binding.imageBase == base) {
            binding.state = state;
            return;
        }
    }
    all.list.push_back(Binding{base, state});
}

void AfxUnbindModuleImage(AFX_MODULE_STATE* state) {
    Bindings& all = TheBindings();
    std::lock_guard<std::mutex> guard(all.lock);
    // Matches by state, not by image, so a state that was already replaced does not take the newer
    // binding with it.
    all.list.erase(std::remove_if(all.list.begin(), all.list.end(),
                                  [state](const Binding& b) { return b.state == state; }),
                   all.list.end());
}

AFX_MODULE_STATE* AfxModuleStateOfAddress(const void* address) {
    const void* base = ImageBaseOf(address);
    if (base == nullptr)
        return nullptr;
    Bindings& all = TheBindings();
    std::lock_guard<std::mutex> guard(all.lock);
    for (const Binding& binding : all.list) {
        if (binding.imageBase == base)
            return binding.state;
    }
    return nullptr;
}

DWORD AfxGetModuleImagePath(const AFX_MODULE_STATE* state, LPSTR lpFilename, DWORD nSize) {
    if (lpFilename == nullptr || nSize == 0)
        return 0;
    lpFilename[0] = '\0';
    Dl_info info{};
    if (state == nullptr || dladdr(state, &info) == 0)
        return 0;
    // The program is listed under the name it was started by, or none; a shared object under
    // the path it was opened by, which may be relative.
    std::string path = info.dli_fname != nullptr ? info.dli_fname : "";
    // A bare name such as "app" would be resolved against the working directory, so the link in
    // /proc is read instead.
    if (path.empty() || path.find('/') == std::string::npos)
        path = ProgramPath();
    if (char* absolute = realpath(path.c_str(), nullptr)) {
        path = absolute;
        std::free(absolute);
    }
    // The terminator needs a byte too: a path of 10 characters fits only when nSize is at least
    // 11.
    if (path.empty() || path.size() >= nSize)
        return 0;
    std::memcpy(lpFilename, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}
