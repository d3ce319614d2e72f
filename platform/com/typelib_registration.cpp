/*
 * Writes, removes and looks up type libraries under HKEY_CLASSES_ROOT. Registering stores four
 * default values at and below a version key, and unregistering works upwards from the file entry,
 * deleting parents once they are no longer needed. Loading picks a version, then a locale, and
 * passes the stored path to LoadTypeLib. The key names come from the same helpers in each case, so
 * a change to LibraryKey, VersionKey or Hex affects entries that are already registered.
 */
#include "platform/com/typelib_registration.h"

#include "platform/com/typelib_load.h"
#include "platform/reg/registry.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr char kPlatformKey[] = "linux";
// Flags outside this mask are dropped when FLAGS is written.
constexpr WORD kStoredLibFlags = LIBFLAG_FRESTRICTED | LIBFLAG_FCONTROL | LIBFLAG_FHIDDEN;

std::string LibraryKey(REFGUID libID) {
    // Room for the 38 characters of a braced GUID and the terminator.
    char text[39];
    GuidToString(libID, text);
    return std::string("TypeLib\\") + text;
}

std::string Hex(DWORD value) {
    char text[16];
    // Lower case without leading zeros: 1033 becomes "409". A DWORD needs at most 8 digits, so the
    // buffer is large enough.
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

std::string VersionKey(REFGUID libID, WORD major, WORD minor) {
    // Both parts are hexadecimal, so version 1.10 is stored as "1.a".
    return LibraryKey(libID) + "\\" + Hex(major) + "." + Hex(minor);
}

// A registry name in the platform's hexadecimal form: 1 to 8 hex digits.
bool ParseHex(const std::string& text, DWORD* value) {
    // With at most 8 digits the shifts below cannot push a bit out of the 32-bit value.
    if (text.empty() || text.size() > 8)
        return false;
    DWORD v = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0)
            return false;
        // For "40a" v goes 0x4, 0x40, 0x40a. *value is set only after the last digit has passed.
        v = (v << 4) | static_cast<DWORD>(digit);
    }
    *value = v;
    return true;
}

bool ParseVersion(const std::string& text, DWORD* major, DWORD* minor) {
    const size_t dot = text.find('.');
    // Splits at the first dot, so "1.0.2" fails because "0.2" is not a hex number. *major may
    // already be set when the minor part fails, so the outputs count only when the result is true.
    return dot != std::string::npos && ParseHex(text.substr(0, dot), major) &&
           ParseHex(text.substr(dot + 1), minor);
}

LSTATUS SetDefaultText(const std::string& path, const std::string& text) {
    HKEY key = nullptr;
    // Opens the key if it exists, so registering again replaces the old text.
    LSTATUS status = RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr,
                                     REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    // A REG_SZ value is stored with its terminator, hence the + 1.
    status = RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    return status;
}

LSTATUS ReadDefaultText(const std::string& path, std::string* text) {
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key);
    if (status != ERROR_SUCCESS)
        return status;
    DWORD type = 0;
    DWORD size = 0;
    // The first query, without a buffer, only asks for the size; the second one fetches the data.
    status = RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size);
    // The extra zero byte ends the text even if the value was stored without a terminator.
    std::vector<BYTE> value(size + 1, 0);
    if (status == ERROR_SUCCESS)
        status = RegQueryValueExA(key, nullptr, nullptr, &type, value.data(), &size);
    RegCloseKey(key);
    // A value that is not text is reported as missing, so the path search goes on to the next
    // locale. REG_EXPAND_SZ is returned as stored, with its variables unexpanded.
    if (status == ERROR_SUCCESS && type != REG_SZ && type != REG_EXPAND_SZ)
        status = ERROR_FILE_NOT_FOUND;
    if (status == ERROR_SUCCESS)
        *text = reinterpret_cast<const char*>(value.data());
    return status;
}

// The names of the sub-keys of path; ERROR_FILE_NOT_FOUND when it does not exist.
LSTATUS SubKeyNames(const std::string& path, std::vector<std::string>* names) {
    HKEY key = nullptr;
    LSTATUS status =
        RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_ENUMERATE_SUB_KEYS, &key);
    if (status != ERROR_SUCCESS)
        return status;
    for (DWORD index = 0;; ++index) {
        char name[256];
        // Reset in each round, because the call replaces the buffer size with the length of the
        // name it found.
        DWORD size = sizeof name;
        status = RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) {
            // Running out of keys is the normal end, so a key without sub-keys gives success and
            // no names.
            status = ERROR_SUCCESS;
            break;
        }
        // A name too long for the buffer is not one of ours; it is passed over.
        if (status == ERROR_MORE_DATA)
            continue;
        if (status != ERROR_SUCCESS)
            break;
        names->emplace_back(name, size);
    }
    RegCloseKey(key);
    return status;
}

bool IsVersionDetail(const std::string& name) {
    // Registry key names are case-insensitive, so "Flags" must match too. Only ASCII letters are
    // folded, which is enough for the two names compared.
    auto same = [&](const char* other) {
        std::string upper;
        for (char c : name)
            upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return upper == other;
    };
    return same("FLAGS") || same("HELPDIR");
}

HRESULT FindRegisteredPath(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid,
                           std::string* path) {
    std::vector<std::string> versions;
    LSTATUS status = SubKeyNames(LibraryKey(rguid), &versions);
    if (status == ERROR_FILE_NOT_FOUND)
        return TYPE_E_LIBNOTREGISTERED;
    if (status != ERROR_SUCCESS)
        return TYPE_E_REGISTRYACCESS;
    bool found = false;
    DWORD bestMinor = 0;
    std::string versionName;
    for (const std::string& name : versions) {
        DWORD major = 0;
        DWORD minor = 0;
        // The major version must match exactly, and among minors not below the requested one the
        // highest wins. With 1.0, 1.2, 1.3 and 2.5 registered, a request for 1.1 finds 1.3.
        if (ParseVersion(name, &major, &minor) && major == wVerMajor && minor >= wVerMinor &&
            (!found || minor > bestMinor)) {
            found = true;
            bestMinor = minor;
            // The name is kept as spelled in the registry. One such as "1.0A" parses to the same
            // numbers as "1.a", but rebuilding it from them would name a different key.
            versionName = name;
        }
    }
    if (!found)
        return TYPE_E_LIBNOTREGISTERED;

    const std::string versionKey = LibraryKey(rguid) + "\\" + versionName;
    // In order of preference. The mask keeps the primary language, so 0x409 tries "409", "9" and
    // "0". Repeats, as for locale 0, merely cost another lookup.
    std::vector<std::string> locales{Hex(lcid), Hex(lcid & 0x3FF), Hex(LOCALE_NEUTRAL)};
    std::vector<std::string> registered;
    // If the sub-keys cannot be listed, the three locales above are still tried.
    if (SubKeyNames(versionKey, &registered) == ERROR_SUCCESS) {
        for (const std::string& name : registered) {
            DWORD value = 0;
            if (!IsVersionDetail(name) && ParseHex(name, &value))
                locales.push_back(name);
        }
    }
    for (const std::string& locale : locales) {
        status = ReadDefaultText(versionKey + "\\" + locale + "\\" + kPlatformKey, path);
        // An entry with an empty path does not end the search.
        if (status == ERROR_SUCCESS && !path->empty())
            return S_OK;
    }
    return TYPE_E_LIBNOTREGISTERED;
}

} // namespace

HRESULT RegisterTypeLib(ITypeLib* ptlib, LPCSTR szFullPath, LPCSTR szHelpDir) {
    if (ptlib == nullptr || szFullPath == nullptr || szFullPath[0] == '\0')
        return E_INVALIDARG;
    TLIBATTR* attr = nullptr;
    HRESULT hr = ptlib->GetLibAttr(&attr);
    if (FAILED(hr))
        return hr;
    // Copied because the attributes go back to the library on the next line but are needed until
    // the end.
    const TLIBATTR lib = *attr;
    ptlib->ReleaseTLibAttr(attr);
    BSTR name = nullptr;
    BSTR doc = nullptr;
    // -1 asks for the documentation of the library itself and not of one of its types.
    hr = ptlib->GetDocumentation(-1, &name, &doc, nullptr, nullptr);
    if (FAILED(hr))
        return hr;
    // The text must be converted before the two strings are freed. The name stands in when the
    // help string is null or empty.
    const std::string title = SysStringLen(doc) > 0 ? BstrToUtf8(doc) : BstrToUtf8(name);
    SysFreeString(name);
    SysFreeString(doc);

    // Only null selects the file's own folder: "/opt/app/lib.tlb" gives "/opt/app". An empty
    // szHelpDir is stored as it is.
    const std::string helpDir = szHelpDir != nullptr
                                    ? std::string(szHelpDir)
                                    : std::filesystem::path(szFullPath).parent_path().string();
    const std::string base = VersionKey(lib.guid, lib.wMajorVerNum, lib.wMinorVerNum);
    const std::string entries[][2] = {
        {base, title},
        {base + "\\FLAGS", std::to_string(lib.wLibFlags & kStoredLibFlags)},
        {base + "\\HELPDIR", helpDir},
        {base + "\\" + Hex(lib.lcid) + "\\" + kPlatformKey, szFullPath},
    };
    // Stops at the first failure and does not take back entries already written. The file path
    // comes last, so a lookup cannot find a new version whose other entries are still missing.
    for (const auto& entry : entries) {
        if (SetDefaultText(entry[0], entry[1]) != ERROR_SUCCESS)
            return TYPE_E_REGISTRYACCESS;
    }
    return S_OK;
}

// Takes the version and locale exactly as given, without the fallbacks that LoadRegTypeLib uses.
HRESULT UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid) {
    const std::string versionKey = VersionKey(libID, wVerMajor, wVerMinor);
    const std::string localeKey = versionKey + "\\" + Hex(lcid);
    const std::string fileKey = localeKey + "\\" + kPlatformKey;
    // The file entry goes first, and its absence ends the call before anything else has been
    // changed.
    LSTATUS status = RegDeleteKeyA(HKEY_CLASSES_ROOT, fileKey.c_str());
    if (status == ERROR_FILE_NOT_FOUND)
        return TYPE_E_LIBNOTREGISTERED;
    if (status != ERROR_SUCCESS)
        return TYPE_E_REGISTRYACCESS;

    // Keys that still hold other platforms, locales or versions stay; each is removed only
    // once it holds nothing but what this registration wrote.
    std::vector<std::string> left;
    if (SubKeyNames(localeKey, &left) == ERROR_SUCCESS && left.empty())
        RegDeleteKeyA(HKEY_CLASSES_ROOT, localeKey.c_str());
    // Without this the names from the locale key would be counted among the version's sub-keys.
    left.clear();
    status = SubKeyNames(versionKey, &left);
    if (status != ERROR_SUCCESS)
        return TYPE_E_REGISTRYACCESS;
    // FLAGS and HELPDIR belong to the version itself, so they do not keep it alive; another
    // sub-key does.
    bool otherLocales = false;
    for (const std::string& name : left)
        otherLocales = otherLocales || !IsVersionDetail(name);
    // The whole tree has to go here, because FLAGS and HELPDIR may still lie below the version key
    // and RegDeleteKeyA refuses a key that has sub-keys.
    if (!otherLocales && RegDeleteTreeA(HKEY_CLASSES_ROOT, versionKey.c_str()) != ERROR_SUCCESS)
        return TYPE_E_REGISTRYACCESS;
    left.clear();
    // The library's key goes only when no version is left below it. If its sub-keys cannot be
    // listed it simply stays, and the call still succeeds.
    if (SubKeyNames(LibraryKey(libID), &left) == ERROR_SUCCESS && left.empty() &&
        RegDeleteKeyA(HKEY_CLASSES_ROOT, LibraryKey(libID).c_str()) != ERROR_SUCCESS)
        return TYPE_E_REGISTRYACCESS;
    return S_OK;
}

HRESULT LoadRegTypeLib(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid,
                       ITypeLib** pptlib) {
    if (pptlib == nullptr)
        return E_INVALIDARG;
    *pptlib = nullptr;
    std::string path;
    const HRESULT hr = FindRegisteredPath(rguid, wVerMajor, wVerMinor, lcid, &path);
    if (FAILED(hr))
        return hr;
    // The stored path may name a type-library file or a module; LoadTypeLib tells them apart.
    return LoadTypeLib(path.c_str(), pptlib);
}
