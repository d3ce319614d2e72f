#include "platform/win/enum_child_windows.h"

#include "platform/win/window_system.h"
#include "platform/win/window_tree.h"

#include <vector>

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    // The tree is copied as handles under the lock and visited without it: proc may destroy
    // windows or wait for another thread that needs the lock, and a handle, unlike a record,
    // can be asked afterwards whether its window still exists.
    std::vector<HWND> descendants;
    {
        WsLock lock(Ws().mutex);
        WindowRecord* top = Lookup(parent);
        if (top == nullptr)
            return FALSE;
        std::vector<WindowRecord*> tree;
        CollectTree(top, tree);
        descendants.reserve(tree.size() - 1);
        for (auto it = tree.begin() + 1; it != tree.end(); ++it)
            descendants.push_back((*it)->handle);
    }
    for (HWND hwnd : descendants) {
        if (IsWindow(hwnd) && !proc(hwnd, lParam))
            return FALSE;
    }
    return TRUE;
}
