#include "host/open_command.h"

#include "host/host_error.h"
#include "host/http_url.h"
#include "host/installed_modules.h"
#include "host/netrc_file.h"
#include "host/page_account.h"
#include "host/page_parser.h"
#include "host/page_session.h"
#include "host/page_source.h"
#include "host/page_warnings.h"
#include "host/script_reader.h"
#include "host/usage_error.h"
#include "platform/win/display.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

// The page address the control is to see: as given, or with the account given beside it.
// NALVWEB_PASSWORD, which may be set for every run, applies by itself only to a user name that
// the address names.
std::string page_address(const OpenOptions& options) {
    if (options.script == "-" && options.password_file == "-")
        throw UsageError("standard input cannot carry both the script and the password");
    const char* password_env = std::getenv("NALVWEB_PASSWORD");
    if (options.user.empty() && options.password_file.empty()) {
        const std::string named = user_in_address(options.page);
        if (named.empty() || password_env == nullptr || *password_env == '\0')
            return options.page;
        return address_with_account(options.page, PageAccount{named, password_env});
    }
    const std::string user = options.user.empty() ? user_in_address(options.page) : options.user;
    const std::optional<PageAccount> account =
        read_account({user, options.password_file, password_env}, std::cin);
    return account ? address_with_account(options.page, *account) : options.page;
}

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
        // The control reads the switch when its window is made.
        if (options.trace)
            setenv("NALVWEB_TRACE", "1", 1);
        SessionOptions session;
        const std::string address = page_address(options);
        // A broken script is found before anything is fetched or shown.
        if (!options.script.empty()) {
            session.script = read_script(options.script, std::cin);
            session.script_source = options.script == "-" ? "<stdin>" : options.script;
        }
        session.screenshot = options.screenshot;
        session.started = [](EmbeddedControl& control) {
            warn_if_no_dvr_address(control, std::cerr);
        };
        const LoadedPage page = load_page(
            options.netrc_file.empty() ? address : with_netrc_account(address, options.netrc_file));
        // Said once the page is there, so that a page that fails gives its one line alone.
        if (address_has_password(options.page))
            warn_about_password_in_arguments(std::cerr);
        const PageObject object = parse_page(page.html);
        warn_about_page_account(page.location_url, object, std::cerr);
        register_installed_when_missing(object.clsid, std::cerr);

        const DisplayOptions display{options.headless ? DISPLAY_HEADLESS : DISPLAY_AUTO,
                                     options.zoom};
        DisplayOpen(&display);
        const int exit_code = run_page_session(page, object, session, std::cerr);
        DisplayClose();
        return exit_code;
    } catch (const UsageError& error) {
        std::cerr << "nalvweb: " << error.what() << '\n';
        return 2;
    } catch (const HostError& error) {
        std::cerr << "nalvweb: " << error.what() << '\n';
        DisplayClose();
        return 1;
    }
}
