#include "platform/win/headless_display.h"

#include <cstdio>

void HeadlessDisplay::Present(WindowSystem& ws) {
    // The frames are what is shown; there is nothing to copy anywhere.
    for (WindowRecord* top : ws.topLevels) {
        if (top->frame)
            top->frame->unshown.Clear();
    }
}

void HeadlessDisplay::ShowMessageBox(WsLock&, const char* caption, const char* text) {
    // Nobody can press OK here, so the box is answered at once; the text still has to reach a
    // person reading the run.
    std::fprintf(stderr, "%s: %s\n", caption, text);
}
