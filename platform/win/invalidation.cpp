/*
 * Tracks which parts of windows need painting and picks the window to paint next. InvalidateArea
 * adds to update regions and wakes the owning thread's queue, and FindPaintTarget later finds a
 * window of that queue with a region left. EnsureFrame ties this to the frame buffers: a frame
 * made anew has lost its pixels, so its whole tree is invalidated.
 */
#include "platform/win/invalidation.h"

#include "platform/win/thread_queue.h"
#include "platform/win/window_system.h"
#include "platform/win/window_tree.h"

void InvalidateArea(WindowRecord* w, const Region& area, bool erase) {
    // A hidden window keeps what was invalidated, so callers can see it, but it is not painted
    // until it is shown, and showing it invalidates it in full anyway.
    if (w->destroying)
        return;
    Region r = area;
    r.Intersect(RECT{0, 0, w->Width(), w->Height()});
    if (r.Empty())
        return;
    w->update.Add(r);
    // Erasing sticks: a later request without it does not cancel an earlier one.
    w->erase = w->erase || erase;
    if (!(w->style & WS_CLIPCHILDREN)) {
        for (WindowRecord* child : w->children) {
            if (!child->Visible() || child->destroying)
                continue;
            // A child's rect is in its parent's client coordinates. For a child at (10,20) and an
            // area reaching from (0,0) to (30,40), the part is (10,20)-(30,40), which becomes
            // (0,0)-(20,20) in the child.
            Region part = r;
            part.Intersect(child->rect);
            if (part.Empty())
                continue;
            part.Offset(-child->rect.left, -child->rect.top);
            InvalidateArea(child, part, erase);
        }
    }
    // The owning thread may be asleep in GetMessageA, and a paint is now waiting for it.
    if (Showing(w))
        WakeQueue(w->queue);
}

void InvalidateTree(WindowRecord* w) {
    std::vector<WindowRecord*> tree;
    CollectTree(w, tree);
    for (WindowRecord* t : tree) {
        if (!Showing(t))
            continue;
        t->update.Clear();
        t->update.Add(RECT{0, 0, t->Width(), t->Height()});
        t->erase = true;
        WakeQueue(t->queue);
    }
}

// Works from w->rect as it stands, so for a move it must run while that still holds the old place.
void InvalidateUnder(WindowRecord* w) {
    if (w->parent != nullptr) {
        InvalidateArea(w->parent, Region(w->rect), true);
        return;
    }
    if (w->overlay) {
        WindowRecord* root = DisplayRoot(w);
        // The pixels beneath a tooltip are intact in the root's frame, so they are only marked to
        // be shown again, with no repaint.
        if (root != w && root->frame) {
            RECT r = w->rect;
            r.left -= root->rect.left;
            r.right -= root->rect.left;
            r.top -= root->rect.top;
            r.bottom -= root->rect.top;
            root->frame->unshown.Add(r);
        }
    }
}

void ClearUpdates(WindowRecord* w) {
    std::vector<WindowRecord*> tree;
    CollectTree(w, tree);
    for (WindowRecord* t : tree) {
        t->update.Clear();
        t->erase = false;
    }
}

namespace {

// A hidden window rules out its whole subtree, but one of another thread does not: its children
// may belong to this queue.
WindowRecord* FindIn(WindowRecord* w, ThreadQueue* queue) {
    if (!w->Visible() || w->destroying)
        return nullptr;
    if (w->queue == queue && !w->update.Empty())
        return w;
    for (WindowRecord* child : w->children) {
        if (WindowRecord* found = FindIn(child, queue))
            return found;
    }
    return nullptr;
}

} // namespace

WindowRecord* FindPaintTarget(ThreadQueue* queue) {
    for (WindowRecord* top : Ws().topLevels) {
        if (WindowRecord* found = FindIn(top, queue))
            return found;
    }
    return nullptr;
}

FrameBuffer* EnsureFrame(WindowRecord* w) {
    WindowRecord* root = FrameRoot(w);
    if (!root->frame)
        root->frame = std::make_unique<FrameBuffer>();
    if (root->frame->Resize(root->Width(), root->Height()))
        InvalidateTree(root);
    return root->frame.get();
}
