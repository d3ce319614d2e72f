// nalvweb: the container that plays the browser for the NALVWEB control.
#include "host/command_line.h"

#include <csignal>

int main(int argc, char** argv) {
    // Output into a pipe whose reader has gone is lost, as a diagnostic may be; the run goes on.
    std::signal(SIGPIPE, SIG_IGN);
    return run_command_line(argc, argv);
}
