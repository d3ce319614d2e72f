// nalvweb-dvr: the DVR simulator on the command line. Prints "listening on URL" first, then one
// line per accepted key, and ends cleanly on SIGINT or SIGTERM.
#include "dvrsim/dvr_server.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>
#include <pthread.h>

int main(int argc, char** argv) {
    CLI::App app{"DVR simulator: serves a page that embeds the NALVWEB control and answers its "
                 "key requests with Basic authentication."};
    DvrServerOptions options;
    options.echo = &std::cout;
    app.add_option("--port", options.port, "TCP port to listen on; 0 picks a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--bind", options.bind_address, "address to listen on")->capture_default_str();
    app.add_option("--user", options.user, "the user name the DVR accepts")->required();
    app.add_option("--password", options.password, "the password the DVR accepts")->required();
    CLI11_PARSE(app, argc, argv);

    // Blocked before the server starts its threads, which inherit the mask; the signals then
    // reach only the sigwait below, which turns them into an orderly stop.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    DvrServer server(options);
    if (!server.start()) {
        std::cerr << "nalvweb-dvr: " << server.error() << '\n';
        return 1;
    }
    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    server.stop();
    return 0;
}
