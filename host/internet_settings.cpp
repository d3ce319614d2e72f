/*
 * Reads and writes the current user's proxy switch and proxy text through the registry calls. A
 * missing key or value reads as "not set", while other failures end in fail, which throws. Both
 * writers create the key when it is not there yet; set_proxy groups its two values into one
 * change, and switch_proxy_off touches the switch alone. The helpers that write return status
 * codes instead of throwing, so the public methods decide when to fail.
 */
#include "host/internet_settings.h"

#include "host/host_error.h"

#include "platform/reg/registry.h"

#include <vector>

namespace {

// Owns one registry handle and closes it on every way out, including a throw from fail. Copying is
// ruled out because two owners would close the same handle twice. Hand out() to one successful
// open only, since a second would overwrite the handle without closing the first.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey() {
        if (key_ != nullptr)
            RegCloseKey(key_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    HKEY* out() { return &key_; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// The registry's own account of a damaged or unusable file, else the result code.
[[noreturn]] void fail(const std::string& doing, LSTATUS status) {
    const std::string detail = RegistryLoadError();
    throw HostError("cannot " + doing + " the proxy setting in " + RegistryFilePath() + ": " +
                    (detail.empty() ? "registry error " + std::to_string(status) : detail));
}

std::optional<std::string> read_text(HKEY key, const char* name) {
    DWORD size = 0;
    DWORD type = REG_NONE;
    // Without a buffer this call reports only the size, which the second call then uses.
    LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
    if (status == ERROR_FILE_NOT_FOUND)
        return std::nullopt;
    if (status != ERROR_SUCCESS)
        fail("read", status);
    // The extra zero byte ends the text even when the stored value has no terminator, and keeps
    // the buffer from being empty. Three stored bytes "abc" become "abc" and a zero.
    std::vector<BYTE> data(size + 1, 0);
    status = RegQueryValueExA(key, name, nullptr, &type, data.data(), &size);
    if (status != ERROR_SUCCESS)
        fail("read", status);
    // A text value's size counts its terminator; the text ends at the first zero either way.
    return std::string(reinterpret_cast<const char*>(data.data()));
}

LSTATUS write_enable(HKEY key, DWORD enable) {
    return RegSetValueExA(key, "ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enable),
                          sizeof enable);
}

LSTATUS create_settings_key(OpenKey& key) {
    return RegCreateKeyExA(HKEY_CURRENT_USER, kInternetSettingsKey, 0, nullptr,
                           REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_QUERY_VALUE, nullptr, key.out(),
                           nullptr);
}

} // namespace

ProxySetting InternetSettings::read_proxy() {
    ProxySetting setting;
    OpenKey key;
    const LSTATUS status =
        RegOpenKeyExA(HKEY_CURRENT_USER, kInternetSettingsKey, 0, KEY_READ, key.out());
    // No key at all is a normal state for a user who never set a proxy: the default setting has
    // neither value, and enable_is_number stays true.
    if (status == ERROR_FILE_NOT_FOUND)
        return setting;
    if (status != ERROR_SUCCESS)
        fail("read", status);

    DWORD type = REG_NONE;
    DWORD enable = 0;
    DWORD size = sizeof enable;
    const LSTATUS read = RegQueryValueExA(key.get(), "ProxyEnable", nullptr, &type,
                                          reinterpret_cast<BYTE*>(&enable), &size);
    if (read == ERROR_SUCCESS && type == REG_DWORD && size == sizeof enable) {
        setting.enable = enable;
    } else if (read == ERROR_SUCCESS || read == ERROR_MORE_DATA) {
        // Reached when the value exists in another form. A text "1" takes two bytes, so it fits
        // the buffer but has the wrong type; a longer text does not fit and gives ERROR_MORE_DATA.
        // A missing value skips this branch and leaves enable empty.
        setting.enable_is_number = false;
    } else if (read != ERROR_FILE_NOT_FOUND) {
        fail("read", read);
    }
    setting.server = read_text(key.get(), "ProxyServer");
    return setting;
}

void InternetSettings::set_proxy(std::string_view server) {
    // Both values in one change of the file: no reader finds the new server with the old switch,
    // and a failure leaves both as they were.
    const LSTATUS status = RegistryChangeTogether([server] {
        OpenKey key;
        LSTATUS result = create_settings_key(key);
        if (result != ERROR_SUCCESS)
            return result;
        // A string_view need not end in a zero, so the copy supplies one. The stored size counts
        // it: "proxy:8080" has 10 characters and is written as 11 bytes.
        const std::string text(server);
        result = RegSetValueExA(key.get(), "ProxyServer", 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1));
        // The switch is turned on only after the text was stored; otherwise the first error is
        // handed back as the result of the whole change.
        return result != ERROR_SUCCESS ? result : write_enable(key.get(), 1);
    });
    if (status != ERROR_SUCCESS)
        fail("write", status);
}

void InternetSettings::switch_proxy_off() {
    OpenKey key;
    LSTATUS status = create_settings_key(key);
    if (status == ERROR_SUCCESS)
        status = write_enable(key.get(), 0);
    if (status != ERROR_SUCCESS)
        fail("write", status);
}
