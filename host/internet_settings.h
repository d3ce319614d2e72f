// The current user's browser proxy setting in the registry, as the control reads it: the switch
// ProxyEnable and the text ProxyServer under HKEY_CURRENT_USER's Internet Settings key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr char kInternetSettingsKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

struct ProxySetting {
    // Nothing when the value is missing; enable_is_number is false when ProxyEnable exists but
    // is not a 32-bit number.
    std::optional<std::uint32_t> enable;
    bool enable_is_number = true;
    std::optional<std::string> server;
};

class InternetSettings {
public:
    // Both values as stored. Throws HostError when the registry cannot be read.
    static ProxySetting read_proxy();

    // Stores ProxyServer = server and ProxyEnable = 1. Throws HostError when the registry cannot
    // be written.
    static void set_proxy(std::string_view server);

    // Stores ProxyEnable = 0 and leaves ProxyServer as it is, so that switching the proxy on
    // again in a browser finds it. Throws HostError when the registry cannot be written.
    static void switch_proxy_off();
};
