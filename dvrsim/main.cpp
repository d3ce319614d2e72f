// nalvweb-dvr: the DVR simulator on the command line. Prints "listening on URL" first, then one
// line per accepted key, and ends cleanly on SIGINT or SIGTERM.
#include "dvrsim/dvr_server.h"
#include "dvrsim/password_choice.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <pthread.h>
#include <unistd.h>

namespace {

// The exit status for a password that was missing, doubled or unreadable.
constexpr int kUsageError = 2;

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"DVR simulator: serves a page that embeds the NALVWEB control and answers its "
                 "key requests with Basic authentication."};
    app.footer(std::string("The password comes from --password-file, or else from the "
                           "environment variable ") +
               kPasswordVariable + "; --password works too but shows it to every local user.\n");
    DvrServerOptions options;
    options.echo = &std::cout;
    PasswordSources sources;
    app.add_option("--port", options.port, "TCP port to listen on; 0 picks a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--bind", options.bind_address, "address to listen on")->capture_default_str();
    app.add_option("--user", options.user, "the user name the DVR accepts")->required();
    app.add_option("--password-file", sources.file,
                   "a file whose first line is the password the DVR accepts; - reads standard "
                   "input");
    app.add_option("--password", sources.option,
                   "the password the DVR accepts (visible to other users in the process list)");
    CLI11_PARSE(app, argc, argv);

    if (const char* value = std::getenv(kPasswordVariable))
        sources.environment = value;
    PasswordChoice choice = choose_password(sources, STDIN_FILENO);
    if (!choice.error.empty()) {
        std::cerr << "nalvweb-dvr: " << choice.error << '\n';
        return kUsageError;
    }
    if (!choice.warning.empty())
        std::cerr << "nalvweb-dvr: " << choice.warning << '\n';
    options.password = std::move(choice.password);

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
