#include "host/start_command.h"

#include "host/demo_command.h"
#include "host/open_command.h"

#include <filesystem>

std::string start_page(const std::string& address) {
    std::error_code error;
    if (address.find("://") != std::string::npos || std::filesystem::exists(address, error))
        return address;
    return "http://" + address + "/";
}

int run_start(const std::string& address) {
    if (address.empty())
        return run_demo(DemoOptions{});
    OpenOptions open;
    open.page = start_page(address);
    return run_open(open);
}
