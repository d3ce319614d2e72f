// Questions about the window tree that several parts of the window system ask: where a window's
// client area lies, whether it can be seen, which part of it can be seen, and which window is
// under a point. Lock held for all of them.
#pragma once

#include "platform/win/region.h"
#include "platform/win/window_record.h"

#include <vector>

// The top-level window whose frame the window paints into (the window itself when top-level).
WindowRecord* FrameRoot(WindowRecord* w);

// The top-level window on whose frame the window is shown: for a tooltip, its owner's.
WindowRecord* DisplayRoot(WindowRecord* w);

// The client origin in its frame root's pixels.
POINT FrameOrigin(const WindowRecord* w);

// The client origin in screen coordinates.
POINT ScreenOrigin(const WindowRecord* w);

// The window and every ancestor are visible (and none is being destroyed).
bool Showing(const WindowRecord* w);

// The part of the client area that painting may touch, in client coordinates: inside every
// ancestor, without the children under WS_CLIPCHILDREN and without the siblings above under
// WS_CLIPSIBLINGS. Empty when the window is not showing.
Region VisibleRegion(const WindowRecord* w);

// The deepest showing, enabled, non-tooltip window under the screen point, or null.
WindowRecord* HitTest(POINT screen);

// The window and its descendants, parents before children, bottom of each z-order first.
void CollectTree(WindowRecord* w, std::vector<WindowRecord*>& out);

// True when w is a or lies below a.
bool IsInTree(const WindowRecord* w, const WindowRecord* a);
