#include "host/start_page.h"

#include <filesystem>

std::string start_page(const std::string& address) {
    std::error_code error;
    if (address.find("://") != std::string::npos || std::filesystem::exists(address, error))
        return address;
    // The path starts at the first slash after the host; without one the path is the root.
    return "http://" + address + (address.find('/') == std::string::npos ? "/" : "");
}
