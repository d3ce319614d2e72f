#include "host/window_search.h"

#include "platform/win/window_system.h"

#include <vector>

// The window system has no call that lists a window's children, so the search reads the
// window records, under the window system's lock as every reader of them does.
FoundWindow find_child_window(HWND root, int id) {
    std::vector<HWND> matches;
    {
        WsLock lock(Ws().mutex);
        const WindowRecord* top = Lookup(root);
        if (top == nullptr)
            return {};
        std::vector<const WindowRecord*> pending(top->children.rbegin(), top->children.rend());
        while (!pending.empty()) {
            const WindowRecord* w = pending.back();
            pending.pop_back();
            if (w->id == static_cast<UINT_PTR>(id))
                matches.push_back(w->handle);
            pending.insert(pending.end(), w->children.rbegin(), w->children.rend());
        }
    }
    FoundWindow found;
    for (HWND hwnd : matches) {
        if (IsWindowVisible(hwnd))
            return {hwnd, true};
        if (found.hwnd == nullptr)
            found.hwnd = hwnd;
    }
    return found;
}
