// The container's top-level window, the browser's window in which the page's control sits.
// Closing it ends the message loop; the control inside is torn down by its owner afterwards,
// while the window still exists.
#pragma once

#include "platform/win/messages.h"

#include <functional>
#include <string>

class FrameWindow {
public:
    // A hidden top-level window titled title whose client area is width x height. Throws
    // HostError when it cannot be made.
    FrameWindow(const std::string& title, int width, int height);
    // Destroys the window.
    ~FrameWindow();

    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    HWND hwnd() const { return hwnd_; }

    // Shows the window and makes it the active one.
    void show();

    // Hands the keyboard focus to the window inside (the page's control) now and whenever the
    // frame gets it, as a browser passes its focus to the page.
    void pass_focus_to(HWND inner);

    // Called on the window's thread for each WM_TIMER of the window, with the timer's id.
    void on_timer(std::function<void(UINT_PTR)> handler) { timer_handler_ = std::move(handler); }

    // True once the user (or a signal, through a posted WM_CLOSE) asked the window to close.
    bool close_requested() const { return close_requested_; }

private:
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    std::function<void(UINT_PTR)> timer_handler_;
    HWND focus_inner_ = nullptr;
    bool close_requested_ = false;
};
