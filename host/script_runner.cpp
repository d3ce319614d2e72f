/*
 * Plays a list of commands as simulated input and control calls, driven by one window timer. Each
 * firing enters step(), which runs commands until run() answers false, then schedules the next
 * firing. Commands that feed input or wait end the turn, while property sets, method calls and
 * screenshots let the next command follow in the same turn. When the list is exhausted, the same
 * timer polls the settle condition, if one was given, before finish() posts the quit message.
 */
#include "host/script_runner.h"

#include "host/hresult_text.h"
#include "host/window_search.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/key_names.h"
#include "platform/win/timer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// schedule(), step(), finish() and the destructor use this one id, so at most one step is pending.
constexpr UINT_PTR kStepTimer = 1;
// The shortest timer the window system runs. A timer only fires once the queue has nothing
// else, so after pointer input the next step sees the windows as the input left them.
constexpr UINT kNextTurnMs = 10;
// Also the delay before the first settle check, so that check comes after the loop has turned.
constexpr UINT kSettlePollMs = 50;

const char* verb_word(ScriptVerb verb) {
    switch (verb) {
    case ScriptVerb::click:
        return "click";
    case ScriptVerb::press:
        return "press";
    case ScriptVerb::release:
        return "release";
    case ScriptVerb::move:
        return "move";
    case ScriptVerb::key:
        return "key";
    case ScriptVerb::keydown:
        return "keydown";
    case ScriptVerb::keyup:
        return "keyup";
    case ScriptVerb::wait:
        return "wait";
    case ScriptVerb::set:
        return "set";
    case ScriptVerb::call:
        return "call";
    case ScriptVerb::screenshot:
        return "screenshot";
    case ScriptVerb::quit:
        return "quit";
    }
    return "?";
}

} // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string source,
                           FrameWindow& frame, EmbeddedControl& control, std::ostream& err)
    : commands_(std::move(commands)), source_(std::move(source)), frame_(frame), control_(control),
      err_(err) {}

// The frame outlives the runner and its callback holds this pointer, so both the timer and the
// callback have to go here.
ScriptRunner::~ScriptRunner() {
    KillTimer(frame_.hwnd(), kStepTimer);
    frame_.on_timer(nullptr);
}

// Without this call settled_ stays empty, and step() finishes right after the last command.
void ScriptRunner::settle_with(std::function<bool()> settled, std::chrono::milliseconds bound) {
    settled_ = std::move(settled);
    settle_bound_ = bound;
}

void ScriptRunner::start() {
    frame_.on_timer([this](UINT_PTR id) {
        // Timers of the window with another id also arrive here and must not advance the script.
        if (id == kStepTimer)
            step();
    });
    schedule(kNextTurnMs);
}

// Setting a timer with the same id replaces the pending one. Delays below the minimum are raised,
// so "wait 0" still gives the loop a turn of 10 ms.
void ScriptRunner::schedule(UINT delay_ms) {
    SetTimer(frame_.hwnd(), kStepTimer, std::max(delay_ms, kNextTurnMs), nullptr);
}

void ScriptRunner::finish() {
    KillTimer(frame_.hwnd(), kStepTimer);
    // The guard keeps WM_QUIT from being posted twice.
    if (!finished_) {
        finished_ = true;
        PostQuitMessage(0);
    }
}

// Writes the start of a message, such as "nalvweb: demo.txt:7: click"; the caller adds the rest
// and the newline.
std::ostream& ScriptRunner::report(const ScriptCommand& command) {
    err_ << "nalvweb: " << source_ << ":" << command.line << ": " << verb_word(command.verb);
    return err_;
}

void ScriptRunner::step() {
    // One step at a time: a method that runs a modal loop must not see the next step start
    // inside it.
    KillTimer(frame_.hwnd(), kStepTimer);
    if (finished_)
        return;
    if (settling_) {
        // The condition is asked before the clock, so even a bound of zero gets one check.
        if (settled_() || std::chrono::steady_clock::now() >= settle_deadline_)
            finish();
        else
            schedule(kSettlePollMs);
        return;
    }
    while (next_ < commands_.size()) {
        // next_ moves on before the command runs, so a command is never run twice, even when it
        // ends the turn.
        const ScriptCommand& command = commands_[next_++];
        UINT delay_ms = kNextTurnMs;
        if (!run(command, &delay_ms)) {
            // A quit command also returns false, but has already finished the script; scheduling
            // here would start the timer again.
            if (!finished_)
                schedule(delay_ms);
            return;
        }
    }
    if (settled_) {
        settling_ = true;
        // The bound counts from the end of the last command, not from start().
        settle_deadline_ = std::chrono::steady_clock::now() + settle_bound_;
        schedule(kSettlePollMs);
        return;
    }
    finish();
}

bool ScriptRunner::run(const ScriptCommand& command, UINT* delay_ms) {
    switch (command.verb) {
    case ScriptVerb::click:
    case ScriptVerb::press:
        click(command, command.verb == ScriptVerb::click);
        return false;
    // The script gives no position for a release; the button comes up wherever the pointer is now.
    case ScriptVerb::release: {
        POINT where{0, 0};
        GetCursorPos(&where);
        pointer_at(where, false, true);
        return false;
    }
    case ScriptVerb::move: {
        const HWND panel = control_.window();
        if (panel == nullptr) {
            report(command) << ": the control has no window; skipped\n";
            return true;
        }
        // Script coordinates are relative to the control's window, while the display takes screen
        // coordinates.
        POINT where{command.x, command.y};
        ClientToScreen(panel, &where);
        pointer_at(where, false, false);
        return false;
    }
    case ScriptVerb::key:
    case ScriptVerb::keydown:
    case ScriptVerb::keyup:
        // "key" presses and releases, "keydown" only presses, "keyup" only releases. The result is
        // inverted: a key that was fed ends the turn, a skipped one does not.
        return !key(command, command.verb != ScriptVerb::keyup,
                    command.verb != ScriptVerb::keydown);
    case ScriptVerb::wait:
        *delay_ms = static_cast<UINT>(command.number);
        return false;
    case ScriptVerb::set: {
        // The value is never repeated in a message: it may be a password.
        const HRESULT hr = control_.put_property(command.name, command.text);
        if (FAILED(hr))
            report(command) << " " << command.name << ": " << hresult_text(hr) << "\n";
        return true;
    }
    case ScriptVerb::call: {
        const HRESULT hr = control_.call_method(command.name);
        if (FAILED(hr))
            report(command) << " " << command.name << ": " << hresult_text(hr) << "\n";
        return true;
    }
    case ScriptVerb::screenshot:
        if (!DisplayWriteScreenshot(frame_.hwnd(), command.text.c_str())) {
            // Copied first, because writing to the stream may change errno.
            const int error = errno;
            report(command) << ": cannot write the screenshot " << command.text << ": "
                            << std::strerror(error) << "\n";
        }
        return true;
    case ScriptVerb::quit:
        finish();
        return false;
    }
    return true;
}

void ScriptRunner::click(const ScriptCommand& command, bool release) {
    const HWND panel = control_.window();
    const FoundWindow found =
        panel != nullptr ? find_child_window(panel, command.number) : FoundWindow{};
    if (found.hwnd == nullptr) {
        report(command) << " " << command.number << ": no window has this identifier; skipped\n";
        return;
    }
    if (!found.visible) {
        report(command) << " " << command.number << ": the window is hidden; skipped\n";
        return;
    }
    RECT rect{};
    GetWindowRect(found.hwnd, &rect);
    // Aims at the centre: edges 100 and 300 give x = 200.
    pointer_at(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, true, release);
}

void ScriptRunner::pointer_at(POINT screen, bool press, bool release) {
    DisplayMouseMove(screen);
    if (press)
        DisplayMouseDown(screen);
    if (release)
        DisplayMouseUp(screen);
}

bool ScriptRunner::key(const ScriptCommand& command, bool press, bool release) {
    UINT vk = 0;
    UINT modifiers = 0;
    if (!ParseKeyChord(command.name.c_str(), &vk, &modifiers)) {
        report(command) << " " << command.name << ": no key has this name; skipped\n";
        return false;
    }
    // The modifiers go down before the key and come up after it, as fingers do.
    const UINT held[] = {VK_CONTROL, VK_MENU, VK_SHIFT};
    const UINT flags[] = {MOD_CONTROL, MOD_ALT, MOD_SHIFT};
    if (press) {
        for (int i = 0; i < 3; ++i) {
            if (modifiers & flags[i])
                DisplayKeyDown(held[i]);
        }
        DisplayKeyDown(vk);
    }
    if (release) {
        DisplayKeyUp(vk);
        for (int i = 2; i >= 0; --i) {
            if (modifiers & flags[i])
                DisplayKeyUp(held[i]);
        }
    }
    return true;
}
