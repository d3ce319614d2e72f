#include "host/open_command.h"

#include "host/host_error.h"
#include "host/http_url.h"
#include "host/installed_modules.h"
#include "host/netrc_file.h"
#include "host/page_parser.h"
#include "host/page_session.h"
#include "host/page_source.h"
#include "host/script_reader.h"
#include "platform/win/display.h"

#include <iostream>

namespace {

// The page's address with the account of its host from the netrc file, unless the address
// carries one of its own.
std::string with_netrc_account(const std::string& page, const std::string& netrc_file) {
    HttpUrl url;
    try {
        url = parse_http_url(page);
    } catch (const HostError& error) {
        throw HostError("--netrc-file takes its account for an http:// page; " + page + ": " +
                        error.what());
    }
    if (url.has_credentials)
        return page;
    const NetrcAccount account = netrc_account(netrc_file, url.host);
    return with_credentials(page, account.user, account.password);
}

} // namespace

int run_open(const OpenOptions& options) {
    try {
        SessionOptions session;
        // A broken script is found before anything is fetched or shown.
        if (!options.script.empty()) {
            session.script = read_script(options.script, std::cin);
            session.script_source = options.script == "-" ? "<stdin>" : options.script;
        }
        session.screenshot = options.screenshot;
        const LoadedPage page = load_page(
            options.netrc_file.empty() ? options.page
                                       : with_netrc_account(options.page, options.netrc_file));
        const PageObject object = parse_page(page.html);
        register_installed_when_missing(object.clsid, std::cerr);

        const DisplayOptions display{options.headless ? DISPLAY_HEADLESS : DISPLAY_AUTO,
                                     options.zoom};
        DisplayOpen(&display);
        const int exit_code = run_page_session(page, object, session, std::cerr);
        DisplayClose();
        return exit_code;
    } catch (const HostError& error) {
        std::cerr << "nalvweb: " << error.what() << '\n';
        DisplayClose();
        return 1;
    }
}
