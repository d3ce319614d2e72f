#include "host/open_command.h"

#include <iostream>

// Opening a page needs the control module, the framework's control classes and the viewer,
// which this build does not have yet; saying so is better than a window that pretends.
int run_open(const OpenOptions& options) {
    std::cerr << "nalvweb: open is not available in this build\n";
    return 2;
}
