// How invalid areas spread through the window tree and where the next WM_PAINT goes. Lock held
// for all of them.
#pragma once

#include "platform/win/region.h"
#include "platform/win/window_record.h"

struct ThreadQueue;

// Adds area (client coordinates) to the window's update region. Without
// WS_CLIPCHILDREN the parts over its visible children are added to theirs too, since the window
// paints under them and they must paint over it again.
void InvalidateArea(WindowRecord* w, const Region& area, bool erase);

// Invalidates the window and every showing descendant in full, with erasing: for a window that
// just appeared or whose frame was lost.
void InvalidateTree(WindowRecord* w);

// Invalidates what the window covered, now that it no longer does (it was hidden, moved or
// destroyed): the area in its parent, or for a tooltip the frame part it was shown over.
void InvalidateUnder(WindowRecord* w);

// Forgets the update regions of the window and its descendants (they cannot be painted now).
void ClearUpdates(WindowRecord* w);

// The first window of the queue's thread that has something to paint: parents before children,
// each z-order from the bottom. Null when there is none.
WindowRecord* FindPaintTarget(ThreadQueue* queue);

// Gives a top-level window a frame of its size; when it had to be made anew the whole tree is
// invalidated. The frame of the window's frame root otherwise.
FrameBuffer* EnsureFrame(WindowRecord* w);
