/*
 * Locates the folder that holds the control and viewer modules and keeps the registry pointing at
 * files that exist. A folder counts only when both modules are in it: the program's own folder is
 * tried first, then the installed one, reached by a path relative to the program. Registration
 * passes each module to ensure_registered, while the checks read the registered path back through
 * class_server and look for that file on disk. Nothing is cached, so every call sees the registry
 * and the disk as they are then.
 */
#include "host/installed_modules.h"

#include "control/nalvweb_ids.h"
#include "host/host_error.h"
#include "host/module_registration.h"
#include "platform/com/module_file.h"
#include "platform/reg/registry.h"
#include "viewer/viewer_ids.h"

#include <ostream>
#include <string>

namespace {

struct OwnModule {
    const char* file_name;
    CLSID clsid;
};

// The order is relied on: module_paths_in returns paths in this order, and register_modules_in
// pairs paths[i] with the class at the same index.
constexpr OwnModule kOwnModules[] = {
    {NALVWEB_CONTROL_MODULE, CLSID_NALVWEBCtrl},
    {NALVWEB_VIEWER_MODULE, CLSID_K7tzViewer},
};

bool holds_own_modules(const std::filesystem::path& folder) {
    std::error_code error;
    for (const OwnModule& module : kOwnModules) {
        // The overload with an error code makes a missing or unreadable folder count as "not here"
        // instead of throwing, which lets own_module_folder go on to its second candidate.
        if (!std::filesystem::is_regular_file(folder / module.file_name, error))
            return false;
    }
    return true;
}

// True when the registry names a server for clsid and that file is there.
bool class_has_server_file(const CLSID& clsid) {
    const std::string server = class_server(clsid);
    std::error_code error;
    return !server.empty() && std::filesystem::is_regular_file(server, error);
}

} // namespace

std::filesystem::path program_folder() {
    char path[4096];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // Zero means failure, and a length equal to the buffer size means the path was cut. A cut path
    // would yield the wrong parent folder, so 4095 characters is the longest accepted.
    if (length == 0 || length >= sizeof path)
        throw HostError("cannot find the folder of the nalvweb program");
    return std::filesystem::path(path).parent_path();
}

std::optional<std::filesystem::path> installed_module_folder() {
    const std::filesystem::path folder =
        (program_folder() / NALVWEB_INSTALLED_MODULES).lexically_normal();
    if (!holds_own_modules(folder))
        return std::nullopt;
    return folder;
}

std::filesystem::path own_module_folder() {
    const std::filesystem::path beside = program_folder();
    if (holds_own_modules(beside))
        return beside;
    if (const std::optional<std::filesystem::path> installed = installed_module_folder())
        return *installed;
    throw HostError("no " NALVWEB_CONTROL_MODULE " and " NALVWEB_VIEWER_MODULE " beside " +
                    beside.string() + " or in " +
                    (beside / NALVWEB_INSTALLED_MODULES).lexically_normal().string());
}

std::vector<std::string> module_paths_in(const std::filesystem::path& folder) {
    std::vector<std::string> paths;
    for (const OwnModule& module : kOwnModules)
        paths.push_back(module_file_path((folder / module.file_name).string()));
    return paths;
}

std::vector<std::string> register_modules_in(const std::filesystem::path& folder) {
    const std::vector<std::string> paths = module_paths_in(folder);
    std::vector<std::string> registered;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // False means the class is already served from this very path, so a repeated run returns
        // an empty list and the caller has nothing to report.
        if (ensure_registered(paths[i], kOwnModules[i].clsid))
            registered.push_back(paths[i]);
    }
    return registered;
}

void register_installed_when_missing(const CLSID& page_class, std::ostream& out) {
    // A server file anywhere on disk is enough, so a working registration of another copy is left
    // alone. Once either class lacks its file, both modules are registered from the installed
    // folder, even the one whose class still worked.
    if (class_has_server_file(page_class) && class_has_server_file(CLSID_K7tzViewer))
        return;
    const std::optional<std::filesystem::path> folder = installed_module_folder();
    if (!folder)
        return;
    const std::vector<std::string> registered = register_modules_in(*folder);
    if (registered.empty())
        return;
    out << "nalvweb: registered the installed modules ";
    for (std::size_t i = 0; i < registered.size(); ++i)
        out << (i == 0 ? "" : " and ") << registered[i];
    out << " in " << RegistryFilePath() << '\n';
}

std::optional<std::string> missing_viewer_problem(const CLSID& page_class) {
    if (page_class != CLSID_NALVWEBCtrl || class_has_server_file(CLSID_K7tzViewer))
        return std::nullopt;
    std::string module = NALVWEB_VIEWER_MODULE;
    try {
        module = (own_module_folder() / NALVWEB_VIEWER_MODULE).string();
    } catch (const HostError&) {
        // Without modules of its own, the command names the file alone.
    }
    char id[39];
    // The braced text of a GUID has 38 characters, and the 39th place holds the terminator.
    GuidToString(CLSID_K7tzViewer, id);
    const std::string server = class_server(CLSID_K7tzViewer);
    // The check at the top has already ruled out a server whose file exists, so a name found here
    // can only be that of a missing file.
    const std::string state =
        server.empty() ? "is not registered" : "is registered as " + server + ", which is gone";
    return std::string("the panel's video viewer (" NALVWEB_VIEWER_MODULE ", class ") + id + ") " +
           state + ": run nalvweb register " + module;
}
