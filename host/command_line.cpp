/*
 * Turns the command line into one deferred call and returns its exit status. run_command_line
 * declares the subcommands with CLI11, and each command's callback stores a lambda in run; parsing
 * fills the option variables and picks the lambda, and the last statement calls it. Those
 * variables are locals captured by reference, so the call has to happen before the function
 * returns. Ahead of the parser, find_unknown_command walks the same tree of subcommands, so that a
 * mistyped one is answered with the word itself and the help to look at.
 */
#include "host/command_line.h"

#include "host/demo_command.h"
#include "host/key_command.h"
#include "host/open_command.h"
#include "host/proxy_command.h"
#include "host/register_command.h"
#include "host/start_command.h"
#include "host/typelib_command.h"
#include "host/viewer_command.h"

#include "nalvweb_version.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <iostream>
#include <string>

namespace {

// The first word that names no subcommand where one is expected ("bogus" in `nalvweb bogus`,
// "fly" in `nalvweb proxy fly`), with the words before it; false when every word is known.
bool find_unknown_command(const CLI::App& app, int argc, char** argv, std::string& known,
                          std::string& unknown) {
    const CLI::App* level = &app;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // The walk ends at the first option, or at a command without subcommands, whose remaining
        // words are its own arguments: in `nalvweb open bogus`, "bogus" is a page. The empty
        // filter makes get_subcommands list the declared subcommands; without an argument it would
        // list the parsed ones, and nothing is parsed yet.
        if (word.empty() || word[0] == '-' || level->get_subcommands({}).empty())
            return false;
        const CLI::App* next = nullptr;
        for (const CLI::App* sub : level->get_subcommands({}))
            if (sub->check_name(word))
                next = sub;
        // known is left without the bad word: for `nalvweb proxy fly` it is " proxy", so the
        // message points to `nalvweb proxy --help`.
        if (next == nullptr) {
            unknown = word;
            return true;
        }
        // The space goes in front because the caller prints known directly after "nalvweb".
        known += " " + word;
        level = next;
    }
    return false;
}

} // namespace

int run_command_line(int argc, char** argv) {
    CLI::App app{"nalvweb: opens a page that embeds the NALVWEB DVR control and shows the "
                 "control, as a browser would."};
    // Exactly one subcommand is required, so a bare `nalvweb` is a parse error and ends with 2.
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("nalvweb ") + NALVWEB_VERSION,
                         "print the program's version and end");
    // Stays empty until a subcommand's callback fills it during parsing.
    std::function<int()> run;

    // Option structs are set up before their options are declared, since capture_default_str
    // copies the current value into the help at that moment.
    OpenOptions open;
    CLI::App* open_command =
        app.add_subcommand("open", "Open a page and show the control that it embeds.");
    open_command->add_option("page", open.page, "an http:// or file:// address, or a local file")
        ->required()
        ->check(CLI::Validator(
            [](const std::string& page) {
                // A CLI11 validator accepts with an empty string and refuses with any other text,
                // which becomes the error. required() asks only that the argument is there, so
                // `open ""` gets past it and is stopped here.
                return page.empty() ? std::string("the page is empty") : std::string();
            },
            "NONEMPTY"));
    open_command->add_flag("--headless", open.headless,
                           "draw into memory instead of a window; input comes from the script");
    // Values outside 1 to 8 fail in the parser, so run_open is not reached with them.
    open_command->add_option("--zoom", open.zoom, "whole-number zoom of the window")
        ->check(CLI::Range(1, 8))
        ->capture_default_str();
    open_command->add_option("--script", open.script,
                             "run the commands of this file, or of standard input for -");
    open_command->add_option("--screenshot", open.screenshot,
                             "write the panel's picture to this PNG file at the end");
    open_command->add_option("--netrc-file", open.netrc_file,
                             "take the account of an http:// page's host from this netrc file, as "
                             "curl --netrc-file does (the demo writes one)");
    open_command->add_flag("--trace", open.trace,
                           "write one line per key to standard error: where it went and what "
                           "the DVR answered (also NALVWEB_TRACE=1)");
    open_command->add_option("--user", open.user,
                             "the DVR account's user name, put into the page address");
    open_command->add_option("--password-file", open.password_file,
                             "read the account's password from this file, or standard input "
                             "for - (else NALVWEB_PASSWORD)");
    open_command->footer(
        "Runs until the window is closed, the script ends or SIGINT/SIGTERM arrives. Exit "
        "status: 0; 1 when the page, its control or the screenshot fails; 2 for unusable "
        "arguments; 128 + the signal's number after a signal.");
    // Two lambdas, two moments: the outer one runs inside app.parse, the inner one after parsing
    // has succeeded. A CLI11 callback returns nothing, so a command run directly in it would have
    // no way to hand back its exit status.
    open_command->callback([&] { run = [&] { return run_open(open); }; });

    // Shared by register, unregister and typelib. Only one subcommand can be given per run, so
    // they cannot overwrite each other's value.
    std::string module;
    CLI::App* register_command =
        app.add_subcommand("register", "Register a control module in the user's registry.");
    register_command->add_option(
        "module", module, "the module file; without one, the modules that come with nalvweb");
    // Without an argument module is still empty, and that empty string is what run_register
    // receives; the two commands below demand the argument instead.
    register_command->callback([&] { run = [&] { return run_register(module); }; });

    CLI::App* unregister_command = app.add_subcommand(
        "unregister", "Remove a control module's entries from the user's registry.");
    unregister_command->add_option("module", module, "the module file")->required();
    unregister_command->callback([&] { run = [&] { return run_unregister(module); }; });

    CLI::App* typelib_command =
        app.add_subcommand("typelib", "List the type library that a control module carries.");
    typelib_command->add_option("module", module, "the module file")->required();
    typelib_command->callback([&] { run = [&] { return run_typelib(module); }; });

    CLI::App* proxy_command = app.add_subcommand(
        "proxy", "Show or change the browser proxy setting that the control falls back on.");
    // The second level has the same rule as the first: `nalvweb proxy` alone is a usage error.
    // proxy itself has no callback, so the lambda stored by its subcommand is the one that runs.
    proxy_command->require_subcommand(1);
    proxy_command->add_subcommand("show", "Print ProxyEnable and ProxyServer.")->callback([&] {
        run = [] { return run_proxy_show(std::cout, std::cerr); };
    });
    std::string proxy_server;
    CLI::App* proxy_set = proxy_command->add_subcommand(
        "set", "Store ProxyServer and switch the proxy on (ProxyEnable 1).");
    proxy_set->add_option("text", proxy_server, "the proxy text, for example http=HOST:PORT")
        ->required();
    // The reference is read only when run is called, by which time the parser has stored the text
    // in proxy_server.
    proxy_set->callback(
        [&] { run = [&] { return run_proxy_set(proxy_server, std::cout, std::cerr); }; });
    proxy_command
        ->add_subcommand("off", "Switch the proxy off (ProxyEnable 0), keeping ProxyServer.")
        ->callback([&] { run = [] { return run_proxy_off(std::cout, std::cerr); }; });

    CLI::App* viewer_command =
        app.add_subcommand("viewer", "Show or change where the video viewer finds its stream.");
    // Works like proxy above: the choice is made by the nested subcommand.
    viewer_command->require_subcommand(1);
    viewer_command
        ->add_subcommand("show", "Print the stream address template and the viewer's folders.")
        ->callback([&] { run = [] { return run_viewer_show(std::cout, std::cerr); }; });
    std::string stream_address;
    CLI::App* viewer_address = viewer_command->add_subcommand(
        "stream-address", "Store the stream address template, e.g. "
                          "rtsp://{user}:{password}@{host}:554/ch{server}.");
    viewer_address->add_option("template", stream_address, "the address with its fields")
        ->required();
    viewer_address->callback([&] {
        run = [&] { return run_viewer_stream_address(stream_address, std::cout, std::cerr); };
    });

    DemoOptions demo;
    CLI::App* demo_command = app.add_subcommand(
        "demo", "Run the DVR simulator on loopback and show the panel of its page.");
    demo_command->add_flag("--headless", demo.headless,
                           "draw into memory, run a fixed tour of keys and write panel.png");
    demo_command->add_option("--zoom", demo.zoom, "whole-number zoom of the window")
        ->check(CLI::Range(1, 8))
        ->capture_default_str();
    // demo is a separate variable from open, so the --headless and --zoom of the two commands do
    // not affect each other.
    demo_command->callback([&] { run = [&] { return run_demo(demo); }; });

    // Optional, so `nalvweb start` hands run_start an empty string.
    std::string address;
    CLI::App* start_command = app.add_subcommand(
        "start", "Open a DVR's page in a window, or run the demo when no address is given.");
    start_command->add_option("address", address,
                              "the DVR's address (host, host:port, user:password@host) or a page");
    start_command->callback([&] { run = [&] { return run_start(address); }; });

    KeyOptions key;
    CLI::App* key_command = app.add_subcommand(
        "key", "Send keys to the DVR as the panel sends them, one after the other.");
    key_command->add_option("keys", key.keys, "key names (see nalvweb keys), button ids or 0xNN")
        ->required();
    key_command->add_option("--dvr", key.dvr,
                            "the DVR: http://[user@]host[:port] (else NALVWEB_DVR)");
    key_command->add_option("--user", key.user, "the DVR account's user name");
    key_command->add_option("--password-file", key.password_file,
                            "read the password from this file, or standard input for - (else "
                            "NALVWEB_PASSWORD)");
    key_command->add_option("--proxy", key.proxy, "send through this HTTP proxy, HOST:PORT");
    key_command->add_flag("--trace", key.trace,
                          "also the settings used and the address look-ups, on standard error");
    // The last statement passes run_key's result on unchanged, so this text has to agree with what
    // run_key returns; the parser's own usage errors give 2 as well.
    key_command->footer("Prints one line per key. Exit status: 0 when every key got a 2xx reply; "
                        "1 when the DVR refused one; 3 when one could not reach it; 2 for "
                        "unusable arguments.");
    key_command->callback([&] { run = [&] { return run_key(key); }; });
    // Names are compared as whole words, so `keys` does not select `key`.
    app.add_subcommand("keys", "List every key: name, button id and KeyValue.")->callback([&] {
        run = [] { return run_keys(); };
    });

    std::string known;
    std::string unknown;
    // Has to come after the last add_subcommand, or a command declared later would be reported as
    // unknown, and before the parse, which would otherwise answer with its own error.
    if (find_unknown_command(app, argc, argv, known, unknown)) {
        std::cerr << "nalvweb: unknown command '" << unknown << "'; see nalvweb" << known
                  << " --help\n";
        return 2;
    }
    try {
        // --help and --version leave the parser by an exception too; exit prints their text and
        // gives 0, and no command is run.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help is a success; every other parse failure is a usage error, exit code 2 as command
        // lines commonly have it, whatever number the library gives it.
        return app.exit(error) == 0 ? 0 : 2;
    }
    // Calling an empty std::function would throw, so a parse that stored no command counts as a
    // usage error.
    return run ? run() : 2;
}
