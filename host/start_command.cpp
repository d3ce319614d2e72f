/*
 * Hands an empty address to the demo and turns any other into a page to open.
 */
#include "host/start_command.h"

#include "host/demo_command.h"
#include "host/open_command.h"
#include "host/start_page.h"

int run_start(const std::string& address) {
    if (address.empty())
        return run_demo(DemoOptions{});
    OpenOptions open;
    open.page = start_page(address);
    return run_open(open);
}
