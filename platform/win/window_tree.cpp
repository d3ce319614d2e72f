/*
 * Answers geometry and visibility questions by walking the parent, owner and child links of window
 * records. Upward walks add up offsets, test visibility or clip a region; downward walks find the
 * window under a point or gather a subtree. Nothing here changes a record or takes the lock, so
 * the caller must hold it throughout.
 */
#include "platform/win/window_tree.h"

#include "platform/win/rect.h"
#include "platform/win/window_system.h"

WindowRecord* FrameRoot(WindowRecord* w) {
    while (w->parent != nullptr)
        w = w->parent;
    return w;
}

WindowRecord* DisplayRoot(WindowRecord* w) {
    w = FrameRoot(w);
    // The owner may be a child window, or an overlay with its own owner, so the climb repeats
    // until it reaches a top-level window that is not such an overlay.
    while (w->overlay && w->owner != nullptr)
        w = FrameRoot(w->owner);
    return w;
}

POINT FrameOrigin(const WindowRecord* w) {
    POINT origin{0, 0};
    // Stops before adding the root's rect, which is a screen position and not an offset within the
    // frame.
    for (; w->parent != nullptr; w = w->parent) {
        origin.x += w->rect.left;
        origin.y += w->rect.top;
    }
    return origin;
}

POINT ScreenOrigin(const WindowRecord* w) {
    POINT origin{0, 0};
    for (; w != nullptr; w = w->parent) {
        origin.x += w->rect.left;
        origin.y += w->rect.top;
    }
    return origin;
}

bool Showing(const WindowRecord* w) {
    for (; w != nullptr; w = w->parent) {
        if (!w->Visible() || w->destroying)
            return false;
    }
    return true;
}

Region VisibleRegion(const WindowRecord* w) {
    if (!Showing(w))
        return Region();
    Region visible(RECT{0, 0, w->Width(), w->Height()});
    if (w->style & WS_CLIPCHILDREN) {
        for (const WindowRecord* child : w->children) {
            if (child->Visible() && !child->destroying)
                visible.Subtract(child->rect);
        }
    }
    // Walk up, keeping the region in the coordinates of the window reached so far.
    int dx = 0, dy = 0;
    for (const WindowRecord* c = w; c->parent != nullptr; c = c->parent) {
        const WindowRecord* p = c->parent;
        // Children are stored bottom first, so only siblings found after c lie above it and cover
        // it.
        if (c->style & WS_CLIPSIBLINGS) {
            bool above = false;
            for (const WindowRecord* sibling : p->children) {
                if (sibling == c) {
                    above = true;
                } else if (above && sibling->Visible() && !sibling->destroying) {
                    RECT r = sibling->rect;
                    // Moves the sibling from p's coordinates into w's. If w is at left 10 in c and
                    // c at left 50 in p, dx is 10 here, and a sibling at left 70 lands at 70 - 50
                    // - 10 = 10.
                    OffsetRect(&r, -c->rect.left - dx, -c->rect.top - dy);
                    visible.Subtract(r);
                }
            }
        }
        dx += c->rect.left;
        dy += c->rect.top;
        // dx and dy now give w's origin within p, so p's client area starts at their negatives:
        // with dx 60 and a width of 200 it spans -60 to 140.
        RECT parentClient{-dx, -dy, p->Width() - dx, p->Height() - dy};
        visible.Intersect(parentClient);
    }
    return visible;
}

namespace {

WindowRecord* HitChild(WindowRecord* w, POINT client) {
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        WindowRecord* child = *it;
        if (!child->Visible() || child->destroying || !PtInRect(&child->rect, client))
            continue;
        // A disabled window takes no input; its parent gets what falls on it.
        if (!child->Enabled())
            return w;
        // The topmost child containing the point settles the search; siblings beneath it are not
        // tried, because HitChild returns at least the window it was given.
        return HitChild(child, POINT{client.x - child->rect.left, client.y - child->rect.top});
    }
    return w;
}

} // namespace

WindowRecord* HitTest(POINT screen) {
    const auto& tops = Ws().topLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        WindowRecord* top = *it;
        if (top->overlay || !top->Visible() || top->destroying || !PtInRect(&top->rect, screen))
            continue;
        // A disabled top-level window still blocks the point, so the windows behind it do not
        // receive it.
        if (!top->Enabled())
            return nullptr;
        return HitChild(top, POINT{screen.x - top->rect.left, screen.y - top->rect.top});
    }
    return nullptr;
}

void CollectTree(WindowRecord* w, std::vector<WindowRecord*>& out) {
    out.push_back(w);
    for (WindowRecord* child : w->children)
        CollectTree(child, out);
}

bool IsInTree(const WindowRecord* w, const WindowRecord* a) {
    for (; w != nullptr; w = w->parent) {
        if (w == a)
            return true;
    }
    return false;
}
