#include "host/demo_command.h"

#include "host/demo_account_file.h"
#include "host/demo_dvr.h"
#include "host/host_error.h"
#include "host/installed_modules.h"
#include "host/page_parser.h"
#include "host/page_session.h"
#include "host/page_source.h"
#include "platform/win/display.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string_view>

namespace {

// The keys a visitor would try first: the search pad opened, walked and closed again, the
// cameras, the screen splits, and a local recording started and stopped. The pauses let each
// key reach the simulator before the next and make the run watchable.
constexpr char kTour[] = R"(click 5021
wait 150
click 5062
wait 150
click 5063
wait 150
click 5064
wait 150
click 5065
wait 150
click 5066
wait 150
click 5061
wait 150
click 5000
wait 150
click 5001
wait 150
click 5002
wait 150
click 5003
wait 150
click 5004
wait 150
click 5005
wait 150
click 5006
wait 150
click 5007
wait 150
click 5040
wait 150
click 5041
wait 150
click 5042
wait 150
click 5043
wait 150
click 5044
wait 150
click 5030
wait 150
click 5031
)";

constexpr char kPanelPicture[] = "panel.png";
constexpr std::string_view kListeningLine = "listening on ";
// The tour ends once the simulator has logged nothing new for this long, or at the bound.
constexpr auto kQuietAfterTour = std::chrono::milliseconds(500);
constexpr auto kSettleBound = std::chrono::milliseconds(5000);

// True once the simulator's log has stayed the same for kQuietAfterTour.
class QuietLog {
public:
    explicit QuietLog(DvrServer& server) : server_(server) {}
    bool operator()() {
        const std::size_t lines = server_.log_lines().size();
        const auto now = std::chrono::steady_clock::now();
        if (lines != lines_) {
            lines_ = lines;
            changed_ = now;
        }
        return now - changed_ >= kQuietAfterTour;
    }

private:
    DvrServer& server_;
    std::size_t lines_ = 0;
    std::chrono::steady_clock::time_point changed_ = std::chrono::steady_clock::now();
};

} // namespace

int run_demo(const DemoOptions& options) {
    try {
        const DisplayOptions display{options.headless ? DISPLAY_HEADLESS : DISPLAY_AUTO,
                                     options.zoom};
        const bool headless = DisplayOpen(&display) == DISPLAY_HEADLESS;

        // With a window the simulator's log is shown as keys arrive; headless it is printed
        // once the tour is over.
        DemoDvr dvr(headless ? nullptr : &std::cout);
        dvr.start();
        std::cout << dvr.announcement() << '\n';
        // With a window the simulator's own log has said this already.
        if (headless)
            std::cout << "video on " << dvr.server().video_url() << '\n';
        for (const std::string& path : register_modules_in(own_module_folder()))
            std::cout << "registered " << path << '\n';
        // Announced once the modules are registered, so that whoever takes the account can
        // also open the simulator's page.
        const DemoAccountFile account("127.0.0.1", dvr.user(), dvr.password());
        std::cout << "its account is in " << account.path()
                  << " (for curl --netrc-file or nalvweb open --netrc-file)\n";

        const LoadedPage page = load_page(dvr.page_url());
        const PageObject object = parse_page(page.html);
        SessionOptions session;
        if (headless) {
            session.script = parse_script(kTour, "tour");
            session.script_source = "tour";
            session.settled = QuietLog(dvr.server());
            session.settle_bound = kSettleBound;
            session.screenshot = kPanelPicture;
        }
        const int exit_code = run_page_session(page, object, session, std::cerr);
        DisplayClose();
        if (headless) {
            std::cout << "The DVR simulator received:\n";
            for (const std::string& line : dvr.server().log_lines()) {
                // The simulator's own start, not something it received.
                if (line.rfind(kListeningLine, 0) != 0)
                    std::cout << "  " << line << '\n';
            }
            if (exit_code == 0)
                std::cout << "wrote " << std::filesystem::absolute(kPanelPicture).string() << '\n';
        }
        return exit_code;
    } catch (const HostError& error) {
        std::cerr << "nalvweb: " << error.what() << '\n';
        DisplayClose();
        return 1;
    }
}
