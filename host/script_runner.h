// Carries out a script against the control on the user-interface thread, one step at a time
// between messages: each step runs from a timer of the container's window, so input the
// script gives is handled, and what it causes is painted, before the next step looks at the
// windows, and the message loop never blocks while the script waits.
#pragma once

#include "host/embedded_control.h"
#include "host/frame_window.h"
#include "host/script_reader.h"

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

class ScriptRunner {
public:
    // A runner for commands read from source (named in messages), driving the control inside
    // frame; both must outlive it. Problems with a command are reported on err and the command
    // is skipped.
    ScriptRunner(std::vector<ScriptCommand> commands, std::string source, FrameWindow& frame,
                 EmbeddedControl& control, std::ostream& err);
    ~ScriptRunner();

    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // After the last command, the loop keeps running until settled() answers true (asked every
    // few tens of milliseconds) or bound has passed; a quit command ends at once.
    void settle_with(std::function<bool()> settled, std::chrono::milliseconds bound);

    // Takes over the frame's timers and schedules the first step.
    void start();

    // True once the script has ended; the runner has then posted WM_QUIT.
    bool finished() const { return finished_; }

private:
    void step();
    // Runs one command; false when the next must wait for the loop (delay_ms says how long).
    bool run(const ScriptCommand& command, UINT* delay_ms);
    void click(const ScriptCommand& command, bool release);
    void pointer_at(POINT screen, bool press, bool release);
    // Feeds the key of key, keydown or keyup through the display; false when its name names no
    // key (reported, and the command skipped).
    bool key(const ScriptCommand& command, bool press, bool release);
    void schedule(UINT delay_ms);
    void finish();
    std::ostream& report(const ScriptCommand& command);

    const std::vector<ScriptCommand> commands_;
    const std::string source_;
    FrameWindow& frame_;
    EmbeddedControl& control_;
    std::ostream& err_;
    std::size_t next_ = 0;
    bool finished_ = false;
    std::function<bool()> settled_;
    std::chrono::milliseconds settle_bound_{0};
    std::chrono::steady_clock::time_point settle_deadline_{};
    bool settling_ = false;
};
