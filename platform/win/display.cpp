/*
 * Chooses and swaps the display backend, queues scripted input, and reads back what the display
 * shows. Opening tries SDL where asked or suggested by the environment and otherwise installs a
 * headless backend, tying the display to the calling thread's queue. Scripted pointer, key and
 * focus calls only push raw input records. Pixel reads and screenshots share one path: find the
 * window's area in its root's frame, then compose that area into a buffer. The window system's
 * mutex guards the shared state throughout.
 */
#include "platform/win/display.h"

#include "platform/gdi/png_writer.h"
#include "platform/win/frame_composer.h"
#include "platform/win/headless_display.h"
#include "platform/win/raw_input.h"
#include "platform/win/rect.h"
#include "platform/win/sdl_display.h"
#include "platform/win/thread_queue.h"
#include "platform/win/window_tree.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The display server the environment names: DISPLAY, else WAYLAND_DISPLAY; empty for none.
std::string NamedDisplayServer() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return std::string();
}

// Said once in a process, however often a display is opened.
void SayHeadless(const std::string& server) {
    // The flag has no lock of its own; DisplayOpen calls this with the window system's mutex held.
    static bool said = false;
    if (said)
        return;
    said = true;
    std::fprintf(stderr, "no display (cannot open %s): running headless\n",
                 server.empty() ? "any display" : server.c_str());
}

// The window's client area in its display root's frame pixels.
bool AreaInFrame(WindowRecord* w, WindowRecord** top, RECT* area) {
    WindowRecord* root = DisplayRoot(w);
    if (!root->frame)
        return false;
    POINT origin = FrameOrigin(w);
    // An overlay is placed by the distance between the two windows' corners: at (130, 90) with its
    // root at (100, 50), it starts at (30, 40) in the frame.
    if (w->overlay && root != w) {
        origin = POINT{w->rect.left - root->rect.left, w->rect.top - root->rect.top};
    }
    RECT r{origin.x, origin.y, origin.x + w->Width(), origin.y + w->Height()};
    const RECT frame{0, 0, root->frame->surface.width, root->frame->surface.height};
    // Parts beyond the frame are cut off. A window wholly outside it has no area, and the callers
    // then fail.
    if (!IntersectRect(area, &r, &frame))
        return false;
    *top = root;
    return true;
}

void PushPointer(RawInput::Kind kind, POINT screen) {
    WsLock lock(Ws().mutex);
    // No window is named here: only the screen point is recorded.
    PushRawInput(RawInput{kind, screen, nullptr});
}

void PushKey(RawInput::Kind kind, UINT vk) {
    WsLock lock(Ws().mutex);
    RawInput input{kind, POINT{0, 0}, nullptr};
    input.key = vk;
    PushRawInput(input);
}

} // namespace

DisplayKind DisplayOpen(const DisplayOptions* options) {
    const DisplayKind asked = options != nullptr ? options->kind : DISPLAY_AUTO;
    // Zoom values below 2, including 0 and negative ones, become 1, as do missing options.
    const int zoom = options != nullptr && options->zoom > 1 ? options->zoom : 1;
    WindowSystem& ws = Ws();
    WsLock lock(ws.mutex);
    std::unique_ptr<DisplayBackend> backend;
    const std::string server = NamedDisplayServer();
    // An explicit request for SDL is tried even when no server is named; the automatic choice
    // needs a name. A request for headless skips this block and so prints nothing.
    if (asked == DISPLAY_SDL || (asked == DISPLAY_AUTO && !server.empty())) {
        backend = SdlDisplay::Open(zoom);
        if (!backend)
            SayHeadless(server);
    }
    if (!backend)
        backend = std::make_unique<HeadlessDisplay>();
    ws.backend = std::move(backend);
    ws.displayQueue = CurrentQueue();
    // Whatever the previous display showed, the new one shows everything anew.
    for (WindowRecord* top : ws.topLevels) {
        // The whole window is marked as not yet shown, from (0, 0) to its full size. Windows
        // without a frame have nothing to mark.
        if (top->frame)
            top->frame->unshown.Add(RECT{0, 0, top->Width(), top->Height()});
    }
    return ws.backend->Kind();
}

void DisplayClose() {
    WindowSystem& ws = Ws();
    WsLock lock(ws.mutex);
    // A headless backend is kept as it is; a real one, or none at all, is replaced by a new
    // headless one.
    if (ws.backend && ws.backend->Kind() == DISPLAY_HEADLESS)
        return;
    ws.backend = std::make_unique<HeadlessDisplay>();
}

DisplayKind DisplayGetKind() {
    WsLock lock(Ws().mutex);
    // Before a display has been opened the answer is headless.
    return Ws().backend ? Ws().backend->Kind() : DISPLAY_HEADLESS;
}

void DisplayMouseMove(POINT screen) {
    PushPointer(RawInput::Move, screen);
}
void DisplayMouseDown(POINT screen) {
    PushPointer(RawInput::Down, screen);
}
void DisplayMouseUp(POINT screen) {
    PushPointer(RawInput::Up, screen);
}

void DisplayKeyDown(UINT vk) {
    PushKey(RawInput::KeyDown, vk);
}
void DisplayKeyUp(UINT vk) {
    PushKey(RawInput::KeyUp, vk);
}

void DisplaySetFocus(HWND topLevel) {
    WsLock lock(Ws().mutex);
    PushRawInput(RawInput{RawInput::Focus, POINT{0, 0}, topLevel});
}

BOOL DisplayReadPixel(HWND hwnd, POINT client, DWORD* pixel) {
    WsLock lock(Ws().mutex);
    WindowRecord* w = Lookup(hwnd);
    WindowRecord* top = nullptr;
    RECT area;
    if (w == nullptr || pixel == nullptr || !AreaInFrame(w, &top, &area))
        return FALSE;
    const POINT at{area.left + client.x, area.top + client.y};
    if (client.x < 0 || client.y < 0 || !PtInRect(&area, at))
        return FALSE;
    uint32_t value = 0;
    // Right and bottom are exclusive, so the point (5, 7) becomes the one-pixel area {5, 7, 6, 8}.
    ComposeArea(top, RECT{at.x, at.y, at.x + 1, at.y + 1}, &value, 1);
    *pixel = value;
    return TRUE;
}

BOOL DisplayWriteScreenshot(HWND hwnd, const char* path) {
    // Declared outside the locked block because shot only points into this buffer, which must last
    // until the file is written.
    std::vector<uint32_t> pixels;
    Surface shot{};
    {
        WsLock lock(Ws().mutex);
        WindowRecord* w = Lookup(hwnd);
        WindowRecord* top = nullptr;
        RECT area;
        if (w == nullptr || path == nullptr || !AreaInFrame(w, &top, &area)) {
            errno = EINVAL;
            return FALSE;
        }
        const int width = area.right - area.left;
        const int height = area.bottom - area.top;
        pixels.resize(static_cast<size_t>(width) * height);
        ComposeArea(top, area, pixels.data(), width);
        shot = Surface{pixels.data(), width, height, width};
    }
    // The pixels are already copied, so the file is written without the lock and a slow disk or
    // pipe does not hold up other threads.
    return WriteSurfacePng(&shot, path);
}

const char* DisplayMessageBoxText(int index) {
    WsLock lock(Ws().mutex);
    const auto& boxes = Ws().messageBoxes;
    if (index < 0 || static_cast<size_t>(index) >= boxes.size())
        return nullptr;
    return boxes[static_cast<size_t>(index)].c_str();
}
