/*
 * Searches HKEY_CLASSES_ROOT for entries whose file is exactly the given path and deletes them,
 * classes first and type libraries second. The comparison is by text, so another spelling of the
 * same file does not match. A failure throws part way through: what was deleted before it stays
 * deleted, and the list of removals is lost.
 */
#include "host/stale_registration.h"

#include "host/host_error.h"
#include "platform/com/guid.h"
#include "platform/com/typelib_registration.h"
#include "platform/reg/registry.h"

#include <cstdlib>
#include <optional>

namespace {

// The file a type library's entry names on this platform, as typelib registration writes it.
constexpr char kTypeLibPlatform[] = "linux";

// Adds the registry's load error when there is one, so the message ends either in the reason or
// after "cannot be used".
[[noreturn]] void registry_failed(const std::string& doing) {
    const char* reason = RegistryLoadError();
    throw HostError("cannot " + doing + ": the registry cannot be used" +
                    (reason != nullptr && *reason != '\0' ? ": " + std::string(reason) : ""));
}

// The names of key's sub-keys under HKEY_CLASSES_ROOT; none when the key is missing.
std::vector<std::string> sub_keys(const std::string& key_name) {
    HKEY key = nullptr;
    const LSTATUS opened = RegOpenKeyExA(HKEY_CLASSES_ROOT, key_name.c_str(), 0, KEY_READ, &key);
    if (opened == ERROR_FILE_NOT_FOUND)
        return {};
    if (opened != ERROR_SUCCESS)
        registry_failed("read " + key_name);
    // The names are collected in full before returning, so callers can delete keys while they walk
    // the list without shifting the enumeration's indexes.
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.emplace_back(name, size);
    }
    RegCloseKey(key);
    return names;
}

// The default text of a key under HKEY_CLASSES_ROOT, or nothing.
std::optional<std::string> default_text(const std::string& key_name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key_name.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    char value[4096] = {};
    DWORD type = REG_NONE;
    // One byte is held back, so the zeroed buffer stays terminated even if the stored text lacks
    // its own terminator. Longer text makes the query fail and counts as no text.
    DWORD size = sizeof value - 1;
    const LSTATUS status =
        RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    return std::string(value);
}

void delete_tree(const std::string& key_name) {
    const LSTATUS status = RegDeleteTreeA(HKEY_CLASSES_ROOT, key_name.c_str());
    // A key that is already missing is as good as removed.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        registry_failed("remove " + key_name);
}

void remove_classes(const std::string& path, std::vector<std::string>& removed) {
    for (const std::string& id : sub_keys("CLSID")) {
        const std::string key = "CLSID\\" + id;
        // A class without this key yields no text, which never equals path, so it is skipped.
        if (default_text(key + "\\InprocServer32") != path)
            continue;
        // The ProgID is read before the class key that holds it is deleted. It is removed only if
        // it points back to this class; one that now belongs to another class stays.
        if (const std::optional<std::string> prog_id = default_text(key + "\\ProgID");
            prog_id && !prog_id->empty() && default_text(*prog_id + "\\CLSID") == id)
            delete_tree(*prog_id);
        delete_tree(key);
        removed.push_back("class " + id);
    }
}

// The whole text must be hexadecimal: "409" gives 1033, while "win32" and empty text are refused.
bool hex_number(const std::string& text, unsigned long* value) {
    char* end = nullptr;
    *value = std::strtoul(text.c_str(), &end, 16);
    return !text.empty() && *end == '\0';
}

void remove_type_libraries(const std::string& path, std::vector<std::string>& removed) {
    for (const std::string& library : sub_keys("TypeLib")) {
        GUID libid{};
        if (!GuidFromString(library.c_str(), &libid))
            continue;
        for (const std::string& version : sub_keys("TypeLib\\" + library)) {
            const std::size_t dot = version.find('.');
            unsigned long major = 0;
            unsigned long minor = 0;
            // Both halves of a version are hexadecimal, so "a.1" is major 10, minor 1. Keys of
            // another form are passed over.
            if (dot == std::string::npos || !hex_number(version.substr(0, dot), &major) ||
                !hex_number(version.substr(dot + 1), &minor))
                continue;
            const std::string version_key = "TypeLib\\" + library + "\\" + version;
            // Each locale is unregistered by itself, so a version with two matching locales is
            // listed twice.
            for (const std::string& locale : sub_keys(version_key)) {
                unsigned long lcid = 0;
                if (!hex_number(locale, &lcid) ||
                    default_text(version_key + "\\" + locale + "\\" + kTypeLibPlatform) != path)
                    continue;
                if (FAILED(UnRegisterTypeLib(libid, static_cast<WORD>(major),
                                             static_cast<WORD>(minor), static_cast<LCID>(lcid))))
                    registry_failed("remove " + version_key);
                removed.push_back("type library " + library + " " + version);
            }
        }
    }
}

} // namespace

std::vector<std::string> remove_registrations_naming(const std::string& path) {
    std::vector<std::string> removed;
    remove_classes(path, removed);
    remove_type_libraries(path, removed);
    return removed;
}
