// nalvweb: the container that plays the browser for the NALVWEB control.
#include "host/command_line.h"

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    // Output into a pipe whose reader has gone is lost, as a diagnostic may be; the run goes on.
    std::signal(SIGPIPE, SIG_IGN);
    // Each line goes out when it is complete, so that a pipe or a file sees the lines as they
    // happen and in the order they happen beside standard error and the simulator's echo.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    return run_command_line(argc, argv);
}
