// The display with real windows: one SDL window for each visible top-level window, showing its
// frame (optionally magnified by a whole number, nearest neighbour) and feeding the pointer,
// the focus and the close button back as input.
#pragma once

#include "platform/win/display_backend.h"

#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class SdlDisplay final : public DisplayBackend {
public:
    // The display, or null when SDL cannot open one (no display server, no video driver).
    static std::unique_ptr<SdlDisplay> Open(int zoom);
    ~SdlDisplay() override;

    DisplayKind Kind() const override { return DISPLAY_SDL; }
    void Present(WindowSystem& ws) override;
    void Poll(WindowSystem& ws) override;
    bool Wait(WsLock& lock, int timeoutMs) override;
    void Wake() override;

private:
    struct Shown {
        HWND hwnd;
        SDL_Window* window;
        int width;
        int height;
        std::string title;
        bool visible;
    };

    SdlDisplay(int zoom, Uint32 wakeEvent) : m_zoom(zoom), m_wakeEvent(wakeEvent) {}

    // Lowers the zoom, before the first window is made, to the largest at which a window of
    // this size fits the screen, saying so.
    void FitZoom(int width, int height);
    SDL_Point PlaceOf(const WindowRecord* top);
    void SyncWindows(WindowSystem& ws);
    void ShowChanges(WindowRecord* top, Shown& shown);
    void Translate(WindowSystem& ws, const SDL_Event& event);
    Shown* FindBySdlId(Uint32 id);
    POINT ToScreen(const Shown& shown, int x, int y);
    bool AnyVisible() const;

    int m_zoom;
    Uint32 m_wakeEvent;
    std::atomic<bool> m_wakePending{false};
    std::vector<Shown> m_windows;
};
