#include "host/demo_command.h"

#include <iostream>

// The demo opens the simulator's page the way open does, so it waits for the same pieces.
int run_demo(const DemoOptions& options) {
    std::cerr << "nalvweb: demo is not available in this build\n";
    return 2;
}
