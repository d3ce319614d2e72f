// nalvweb start: what the desktop entry runs. With a DVR's address it opens the DVR's page in a
// window; without one it runs the demo.
#pragma once

#include <string>

// The page that open loads for address: an address with a scheme and an existing file stay as
// they are; a bare host (with a port and an account if need be) becomes http://ADDRESS/.
std::string start_page(const std::string& address);

// The process's exit code.
int run_start(const std::string& address);
