/*
 * Takes one control from creation to teardown: it is activated in a visible window, signals and an
 * optional script are attached, and messages are dispatched until the loop is told to quit.
 * Afterwards the script runner goes first, then the screenshot is written, the control closed, the
 * window destroyed and unused modules released, so that each step still finds what it depends on.
 */
#include "host/page_session.h"

#include "host/embedded_control.h"
#include "host/frame_window.h"
#include "host/host_error.h"
#include "host/installed_modules.h"
#include "host/script_runner.h"
#include "host/signal_watcher.h"
#include "platform/com/class_object.h"
#include "platform/win/display.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr char kDefaultTitle[] = "NALVWEB";

// GetMessageA gives 0 for WM_QUIT, which ends the loop. The null window admits messages for every
// window of this thread.
void run_message_loop() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace

int run_page_session(const LoadedPage& page, const PageObject& object,
                     const SessionOptions& options, std::ostream& err) {
    int exit_code = 0;
    {
        FrameWindow frame(object.title.empty() ? kDefaultTitle : object.title, object.width,
                          object.height);
        // Declared after the window, so that it is closed while the window still exists.
        EmbeddedControl control(object.clsid, page.location_url, object.params, err);
        SignalWatcher signals;
        frame.show();
        try {
            control.activate(frame.hwnd(), RECT{0, 0, object.width, object.height});
        } catch (const HostError&) {
            // The panel cannot come up without its viewer; say which module that is.
            if (const std::optional<std::string> problem = missing_viewer_problem(object.clsid))
                throw HostError(*problem);
            throw;
        }
        frame.pass_focus_to(control.window());
        if (options.started)
            options.started(control);
        signals.watch(frame.hwnd());

        std::unique_ptr<ScriptRunner> runner;
        if (options.script) {
            runner = std::make_unique<ScriptRunner>(*options.script, options.script_source, frame,
                                                    control, err);
            // Set before start, so that the runner knows its ending condition before the first
            // command can run.
            if (options.settled)
                runner->settle_with(options.settled, options.settle_bound);
            runner->start();
        } else if (DisplayGetKind() == DISPLAY_HEADLESS) {
            err << "nalvweb: headless and without a script: running until Ctrl+C\n";
        }
        run_message_loop();
        // The runner was given the frame and the control, so it is destroyed while both are still
        // there.
        runner.reset();

        if (!options.screenshot.empty() &&
            !DisplayWriteScreenshot(frame.hwnd(), options.screenshot.c_str())) {
            // Saved at once, because writing to err may change errno.
            const int error = errno;
            err << "nalvweb: cannot write the screenshot " << options.screenshot << ": "
                << std::strerror(error) << '\n';
            exit_code = 1;
        }
        control.close();
        // A signal's code replaces the 1 of a failed screenshot: SIGINT, number 2, gives 130.
        if (signals.received() != 0)
            exit_code = 128 + signals.received();
    }
    // The control's module may go now that nothing of it is left.
    CoFreeUnusedLibraries();
    return exit_code;
}
