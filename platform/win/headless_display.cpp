#include "platform/win/headless_display.h"

void HeadlessDisplay::Present(WindowSystem& ws) {
    // The frames are what is shown; there is nothing to copy anywhere.
    for (WindowRecord* top : ws.topLevels) {
        if (top->frame)
            top->frame->unshown.Clear();
    }
}
