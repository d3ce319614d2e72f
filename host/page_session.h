// One showing of a page's control: the container's window with the control active in it, the
// message loop until the window is closed, the script ends or a signal arrives, and the
// control torn down properly afterwards. Shared by open and demo.
#pragma once

#include "host/embedded_control.h"
#include "host/page_parser.h"
#include "host/page_source.h"
#include "host/script_reader.h"

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct SessionOptions {
    // The script to run, and its name in messages; without one the loop runs until the window
    // is closed or a signal arrives.
    std::optional<std::vector<ScriptCommand>> script;
    std::string script_source;
    // Where to write the window's picture once the loop has ended, or empty.
    std::string screenshot;
    // After the script's last command the loop runs on until this answers true or
    // settle_bound has passed (see ScriptRunner::settle_with).
    std::function<bool()> settled;
    std::chrono::milliseconds settle_bound{0};
    // Called once the control is active in the window, before the loop runs.
    std::function<void(EmbeddedControl&)> started;
};

// Shows object, found on page, on the display already open on this thread. The exit code: 0,
// 1 when the final screenshot cannot be written, 128 + the signal's number after SIGINT or
// SIGTERM. Throws HostError with one line when the control cannot be made, loaded or shown.
int run_page_session(const LoadedPage& page, const PageObject& object,
                     const SessionOptions& options, std::ostream& err);
