#include "platform/win/sdl_display.h"

#include "platform/win/frame_composer.h"
#include "platform/win/raw_input.h"
#include "platform/win/sdl_key_map.h"
#include "platform/win/sdl_window_hints.h"
#include "platform/win/thread_queue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool IsRealVideoDriver(const char* driver) {
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
           std::strcmp(driver, "dummy") != 0;
}

} // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::Open(int zoom) {
    // The container handles its own signals; SDL must not turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A click that brings a window to the front also presses what it lands on, as on the
    // platform.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Frames are copied to the window as they are; a GL renderer behind the window surface
    // would only add threads and memory.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without a Wayland display named, only X can serve: trying Wayland first would only put
    // its library's complaints on standard error.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland == nullptr || wayland[0] == '\0')
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    // SDL falls back on drivers that draw into memory when no display server answers; those
    // show nothing to anybody, and the headless display does that better.
    if (!IsRealVideoDriver(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Keys come as keys and TranslateMessage makes their characters: SDL's text input, and an
    // input method that could hold keys back for it, stay off.
    SDL_StopTextInput();
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent == static_cast<Uint32>(-1)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<SdlDisplay>(new SdlDisplay(zoom, wakeEvent));
}

SdlDisplay::~SdlDisplay() {
    for (Shown& shown : m_windows)
        SDL_DestroyWindow(shown.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last subsystem gone, SDL also lets go of what it holds process-wide.
    if (SDL_WasInit(0) == 0)
        SDL_Quit();
}

SdlDisplay::Shown* SdlDisplay::FindBySdlId(Uint32 id) {
    for (Shown& shown : m_windows) {
        if (SDL_GetWindowID(shown.window) == id)
            return &shown;
    }
    return nullptr;
}

POINT SdlDisplay::ToScreen(const Shown& shown, int x, int y) {
    RECT rect{0, 0, 0, 0};
    if (WindowRecord* top = Lookup(shown.hwnd))
        rect = top->rect;
    return POINT{rect.left + x / m_zoom, rect.top + y / m_zoom};
}

bool SdlDisplay::AnyVisible() const {
    return std::any_of(m_windows.begin(), m_windows.end(),
                       [](const Shown& shown) { return shown.visible; });
}

void SdlDisplay::FitZoom(int width, int height) {
    SDL_Rect usable{};
    if (m_zoom <= 1 || SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return;
    int zoom = m_zoom;
    while (zoom > 1 && (width * zoom > usable.w || height * zoom > usable.h))
        --zoom;
    if (zoom == m_zoom)
        return;
    std::fprintf(stderr,
                 "zoom %d would make the window %dx%d, larger than the screen (%dx%d): zoom %d\n",
                 m_zoom, width * m_zoom, height * m_zoom, usable.w, usable.h, zoom);
    m_zoom = zoom;
}

SDL_Point SdlDisplay::PlaceOf(const WindowRecord* top) {
    // An owned window (a dialog, a message box) keeps its place relative to its owner's window,
    // wherever the desktop put that; any other is placed by the desktop.
    const WindowRecord* owner = top->owner;
    auto found = std::find_if(m_windows.begin(), m_windows.end(), [owner](const Shown& shown) {
        return owner != nullptr && shown.hwnd == owner->handle;
    });
    if (found == m_windows.end())
        return SDL_Point{static_cast<int>(SDL_WINDOWPOS_UNDEFINED),
                         static_cast<int>(SDL_WINDOWPOS_UNDEFINED)};
    SDL_Point at{0, 0};
    SDL_GetWindowPosition(found->window, &at.x, &at.y);
    return SDL_Point{at.x + (top->rect.left - owner->rect.left) * m_zoom,
                     at.y + (top->rect.top - owner->rect.top) * m_zoom};
}

void SdlDisplay::SyncWindows(WindowSystem& ws) {
    std::erase_if(m_windows, [](Shown& shown) {
        if (Lookup(shown.hwnd) != nullptr)
            return false;
        SDL_DestroyWindow(shown.window);
        return true;
    });
    for (Shown& shown : m_windows) {
        WindowRecord* top = Lookup(shown.hwnd);
        if (shown.visible && !top->Visible()) {
            SDL_HideWindow(shown.window);
            shown.visible = false;
        }
    }
    for (WindowRecord* top : ws.topLevels) {
        if (top->overlay || !top->Visible() || top->destroying || !top->frame)
            continue;
        auto found = std::find_if(m_windows.begin(), m_windows.end(),
                                  [top](const Shown& shown) { return shown.hwnd == top->handle; });
        const RECT whole{0, 0, top->Width(), top->Height()};
        if (found == m_windows.end()) {
            if (m_windows.empty())
                FitZoom(top->Width(), top->Height());
            const SDL_Point at = PlaceOf(top);
            SDL_Window* window =
                SDL_CreateWindow(top->text.c_str(), at.x, at.y, std::max(top->Width(), 1) * m_zoom,
                                 std::max(top->Height(), 1) * m_zoom, SDL_WINDOW_HIDDEN);
            if (window == nullptr) {
                std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
                continue;
            }
            // The window manager reads what the window offers when the window is mapped.
            OfferNoMaximise(window);
            SDL_ShowWindow(window);
            m_windows.push_back(
                Shown{top->handle, window, top->Width(), top->Height(), top->text, true});
            top->frame->unshown.Add(whole);
            continue;
        }
        Shown& shown = *found;
        if (!shown.visible) {
            SDL_ShowWindow(shown.window);
            shown.visible = true;
            top->frame->unshown.Add(whole);
        }
        if (shown.width != top->Width() || shown.height != top->Height()) {
            shown.width = top->Width();
            shown.height = top->Height();
            SDL_SetWindowSize(shown.window, std::max(shown.width, 1) * m_zoom,
                              std::max(shown.height, 1) * m_zoom);
            top->frame->unshown.Add(whole);
        }
        if (shown.title != top->text) {
            shown.title = top->text;
            SDL_SetWindowTitle(shown.window, shown.title.c_str());
        }
    }
}

void SdlDisplay::ShowChanges(WindowRecord* top, Shown& shown) {
    CollectOverlayChanges(top);
    FrameBuffer& frame = *top->frame;
    if (frame.unshown.Empty())
        return;
    SDL_Surface* target = SDL_GetWindowSurface(shown.window);
    if (target == nullptr)
        return;
    std::vector<uint32_t> composed;
    std::vector<SDL_Rect> updated;
    const RECT bounds{0, 0, frame.surface.width, frame.surface.height};
    Region parts = frame.unshown;
    parts.Intersect(bounds);
    for (const RECT& r : parts.Rects()) {
        const int width = r.right - r.left;
        const int height = r.bottom - r.top;
        composed.resize(static_cast<size_t>(width) * height);
        ComposeArea(top, r, composed.data(), width);
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(composed.data(), width, height, 32,
                                                                 width * 4, SDL_PIXELFORMAT_RGB888);
        if (source == nullptr)
            continue;
        SDL_Rect to{r.left * m_zoom, r.top * m_zoom, width * m_zoom, height * m_zoom};
        if (m_zoom == 1)
            SDL_BlitSurface(source, nullptr, target, &to);
        else
            SDL_BlitScaled(source, nullptr, target, &to);
        SDL_FreeSurface(source);
        updated.push_back(to);
    }
    frame.unshown.Clear();
    if (!updated.empty())
        SDL_UpdateWindowSurfaceRects(shown.window, updated.data(),
                                     static_cast<int>(updated.size()));
}

void SdlDisplay::Present(WindowSystem& ws) {
    SyncWindows(ws);
    for (Shown& shown : m_windows) {
        WindowRecord* top = Lookup(shown.hwnd);
        if (shown.visible && top != nullptr && top->frame)
            ShowChanges(top, shown);
    }
}

void SdlDisplay::Translate(WindowSystem& ws, const SDL_Event& event) {
    if (event.type == m_wakeEvent) {
        m_wakePending.store(false);
        return;
    }
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (Shown* shown = FindBySdlId(event.motion.windowID))
            PushRawInput(RawInput{RawInput::Move, ToScreen(*shown, event.motion.x, event.motion.y),
                                  nullptr});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT)
            break;
        if (Shown* shown = FindBySdlId(event.button.windowID)) {
            const RawInput::Kind kind =
                event.type == SDL_MOUSEBUTTONDOWN ? RawInput::Down : RawInput::Up;
            PushRawInput(RawInput{kind, ToScreen(*shown, event.button.x, event.button.y), nullptr});
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Losing the keyboard focus, SDL releases the keys still held before it reports the
        // loss; on the platform those keys are let go of without a release.
        if (event.type == SDL_KEYUP && SDL_GetKeyboardFocus() == nullptr)
            break;
        RawInput input{event.type == SDL_KEYDOWN ? RawInput::KeyDown : RawInput::KeyUp, POINT{0, 0},
                       nullptr};
        input.key = VirtualKeyFromSdl(event.key.keysym, &input.extended);
        input.repeat = event.key.repeat != 0;
        if (input.key != 0)
            PushRawInput(input);
        break;
    }
    case SDL_WINDOWEVENT: {
        Shown* shown = FindBySdlId(event.window.windowID);
        if (shown == nullptr)
            break;
        WindowRecord* top = Lookup(shown->hwnd);
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            PushRawInput(RawInput{RawInput::Focus, POINT{0, 0}, shown->hwnd});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (ws.active == shown->hwnd)
                PushRawInput(RawInput{RawInput::Focus, POINT{0, 0}, nullptr});
            break;
        case SDL_WINDOWEVENT_LEAVE:
            PushRawInput(RawInput{RawInput::Leave, POINT{0, 0}, nullptr});
            break;
        case SDL_WINDOWEVENT_CLOSE:
            PushRawInput(RawInput{RawInput::Close, POINT{0, 0}, shown->hwnd});
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            // The window's surface may have been replaced: show the whole frame again.
            if (top != nullptr && top->frame)
                top->frame->unshown.Add(RECT{0, 0, top->Width(), top->Height()});
            WakeQueue(ws.displayQueue);
            break;
        default:
            break;
        }
        break;
    }
    case SDL_QUIT:
        if (ws.displayQueue != nullptr)
            ws.displayQueue->quit = true;
        break;
    default:
        break;
    }
}

void SdlDisplay::Poll(WindowSystem& ws) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        Translate(ws, event);
}

bool SdlDisplay::Wait(WsLock& lock, int timeoutMs) {
    // Without a shown window SDL cannot block and would poll; the queue's condition serves
    // then, and nothing can arrive from SDL anyway.
    if (!AnyVisible())
        return false;
    lock.unlock();
    SDL_Event event;
    const int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
    lock.lock();
    WindowSystem& ws = Ws();
    if (got != 0)
        Translate(ws, event);
    Poll(ws);
    return true;
}

void SdlDisplay::Wake() {
    if (m_wakePending.exchange(true))
        return;
    SDL_Event event{};
    event.type = m_wakeEvent;
    SDL_PushEvent(&event);
}
