// nalvweb start: what the desktop entry runs. With a DVR's address it opens the DVR's page in a
// window; without one it runs the demo.
#pragma once

#include <string>

// The process's exit code.
int run_start(const std::string& address);
