#include "host/frame_window.h"

#include "host/host_error.h"
#include "platform/gdi/gdi_object.h"
#include "platform/win/keyboard.h"
#include "platform/win/paint.h"

namespace {

constexpr char kFrameClass[] = "NalvwebFrame";

void register_frame_class(WNDPROC procedure) {
    WNDCLASSA existing{};
    if (GetClassInfoA(nullptr, kFrameClass, &existing))
        return;
    WNDCLASSA frame{};
    frame.lpfnWndProc = procedure;
    // What the control leaves uncovered shows as a browser's page background would.
    frame.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
    frame.lpszClassName = kFrameClass;
    if (RegisterClassA(&frame) == 0)
        throw HostError("cannot register the container's window class");
}

} // namespace

FrameWindow::FrameWindow(const std::string& title, int width, int height) {
    register_frame_class(&FrameWindow::procedure);
    hwnd_ = CreateWindowExA(0, kFrameClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
                            0, width, height, nullptr, nullptr, nullptr, nullptr);
    if (hwnd_ == nullptr)
        throw HostError("cannot create the container's window");
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

FrameWindow::~FrameWindow() {
    if (hwnd_ != nullptr && IsWindow(hwnd_)) {
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

void FrameWindow::show() {
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
}

void FrameWindow::pass_focus_to(HWND inner) {
    focus_inner_ = inner;
    if (inner != nullptr)
        SetFocus(inner);
}

LRESULT FrameWindow::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<FrameWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self != nullptr) {
        switch (message) {
        case WM_CLOSE:
            // The window stays until the control in it is torn down properly; the loop ends.
            self->close_requested_ = true;
            PostQuitMessage(0);
            return 0;
        case WM_SETFOCUS:
            if (self->focus_inner_ != nullptr && IsWindow(self->focus_inner_))
                SetFocus(self->focus_inner_);
            return 0;
        case WM_TIMER:
            if (self->timer_handler_)
                self->timer_handler_(static_cast<UINT_PTR>(wParam));
            return 0;
        default:
            break;
        }
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
