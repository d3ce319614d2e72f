#include "host/window_search.h"

#include "platform/win/enum_child_windows.h"

namespace {

struct Search {
    int id;
    FoundWindow found;
};

// Remembers the first match and ends the visit at the first visible one.
BOOL visit_window(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    if (GetDlgCtrlID(hwnd) != search->id)
        return TRUE;
    if (IsWindowVisible(hwnd)) {
        search->found = {hwnd, true};
        return FALSE;
    }
    if (search->found.hwnd == nullptr)
        search->found.hwnd = hwnd;
    return TRUE;
}

} // namespace

FoundWindow find_child_window(HWND root, int id) {
    Search search{id, {}};
    EnumChildWindows(root, visit_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
