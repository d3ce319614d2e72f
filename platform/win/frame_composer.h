// What the display shows of a top-level window: its frame with the visible tooltips shown over
// it painted above. Lock held.
#pragma once

#include "platform/win/window_record.h"

#include <vector>

// The visible tooltips shown over the top-level window, bottom first.
std::vector<WindowRecord*> OverlaysOf(WindowRecord* top);

// Copies area (frame pixels, inside the frame) of what is shown into out, rows outStride pixels
// apart.
void ComposeArea(WindowRecord* top, const RECT& area, uint32_t* out, int outStride);

// Moves the changes of the overlays' own frames into the top-level window's unshown region.
void CollectOverlayChanges(WindowRecord* top);
