// nalvweb-dvr: the DVR simulator on the command line. Prints "listening on URL" first, then one
// line per accepted key, and ends cleanly on SIGINT or SIGTERM.
#include "dvrsim/dvr_server.h"
#include "dvrsim/password_choice.h"

#include "nalvweb_version.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <pthread.h>
#include <unistd.h>

namespace {

// The exit status for a command line that cannot be used: a bad or missing option, an empty or
// unusable user name, a password that was missing, doubled or unreadable.
constexpr int kUsageError = 2;

// "WIDTHxHEIGHT" as two numbers; false for any other text.
bool parse_size(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 == text.size())
        return false;
    const auto digits = [](std::string_view part) {
        return part.size() <= 5 && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(std::string_view(text).substr(0, x)) ||
        !digits(std::string_view(text).substr(x + 1)))
        return false;
    width = std::stoi(text.substr(0, x));
    height = std::stoi(text.substr(x + 1));
    return true;
}

int usage_error(const std::string& message) {
    std::cerr << "nalvweb-dvr: " << message << '\n';
    return kUsageError;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"DVR simulator: serves a page that embeds the NALVWEB control and answers its "
                 "key requests with Basic authentication."};
    app.footer(std::string("The password comes from --password-file, or else from the "
                           "environment variable ") +
               kPasswordVariable + "; --password works too but shows it to every local user.\n");
    app.set_version_flag("--version", std::string("nalvweb-dvr ") + NALVWEB_VERSION,
                         "print the program's version and end");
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
    app.add_option("--fps", options.fps, "frames a second of the video stream")
        ->check(CLI::Range(1, 60))
        ->capture_default_str();
    std::string size = std::to_string(options.width) + "x" + std::to_string(options.height);
    app.add_option("--size", size, "the screen's size in pixels, WIDTHxHEIGHT")
        ->capture_default_str();
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        // CLI11 has a status of its own for each kind of mistake; a user needs only one.
        app.exit(error);
        return kUsageError;
    }
    if (!parse_size(size, options.width, options.height))
        return usage_error("--size must be WIDTHxHEIGHT, such as 704x480; not '" + size + "'");
    if (const std::string problem = screen_problem(options.width, options.height, options.fps);
        !problem.empty())
        return usage_error(problem);
    if (options.user.empty())
        return usage_error("--user is empty");
    // Basic credentials are "user:password"; a colon in the name would make them ambiguous.
    if (options.user.find(':') != std::string::npos)
        return usage_error("the user name must not contain ':'");

    if (const char* value = std::getenv(kPasswordVariable))
        sources.environment = value;
    PasswordChoice choice = choose_password(sources, STDIN_FILENO);
    if (!choice.error.empty())
        return usage_error(choice.error);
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
