// Finding a window of the control's window tree by its child identifier, as a script names the
// panel's buttons.
#pragma once

#include "platform/win/window.h"

struct FoundWindow {
    // Null when no window of the tree has the identifier.
    HWND hwnd = nullptr;
    // Whether that window and all its ancestors are shown.
    bool visible = false;
};

// The first visible descendant of root (root itself excluded) whose child identifier is id, in
// tree order (each window before its children, siblings from the bottom of the z-order up);
// without a visible one, the first hidden one.
FoundWindow find_child_window(HWND root, int id);
