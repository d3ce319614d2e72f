#include "host/open_command.h"

#include "host/host_error.h"
#include "host/installed_modules.h"
#include "host/page_parser.h"
#include "host/page_session.h"
#include "host/page_source.h"
#include "host/script_reader.h"
#include "platform/win/display.h"

#include <iostream>

int run_open(const OpenOptions& options) {
    try {
        SessionOptions session;
        // A broken script is found before anything is fetched or shown.
        if (!options.script.empty()) {
            session.script = read_script(options.script, std::cin);
            session.script_source = options.script == "-" ? "<stdin>" : options.script;
        }
        session.screenshot = options.screenshot;
        const LoadedPage page = load_page(options.page);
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
