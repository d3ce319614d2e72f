/*
 * Gives the path of the viewer's module and stores a loopback stream address for it under the
 * current user's registry key. ViewerStreamAddress builds the text for both the registry and child
 * programs.
 */
#include "tests/support/viewer_module.h"

#include "platform/reg/registry.h"

#include <filesystem>

namespace nalvtest {

std::string ViewerModulePath() {
    // canonical throws when the file does not exist.
    return std::filesystem::canonical(K7TZ_VIEWER_PATH).string();
}

std::string ViewerStreamAddress(int port) {
    return "http://127.0.0.1:" + std::to_string(port) + "/video.mjpg";
}

void StreamViewerFrom(int port) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\NALVWEB\\Viewer", 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    const std::string address = ViewerStreamAddress(port);
    // The size of a REG_SZ value includes the terminating null.
    RegSetValueExA(key, "StreamAddress", 0, REG_SZ, reinterpret_cast<const BYTE*>(address.c_str()),
                   static_cast<DWORD>(address.size() + 1));
    RegCloseKey(key);
}

} // namespace nalvtest
