/*
 * Does set arithmetic on pixels held as a list of rectangles that never overlap. Adding and
 * subtracting both cut rectangles with SubtractInto, while intersecting collects pairwise
 * overlaps. The operations that filter or cut build a new list and swap it in, so the old one
 * stays intact while it is being read.
 */
#include "platform/win/region.h"

#include "platform/win/rect.h"

namespace {

// The parts of a that lie outside b, at most four rectangles, appended to out.
void SubtractInto(const RECT& a, const RECT& b, std::vector<RECT>& out) {
    RECT overlap;
    if (!IntersectRect(&overlap, &a, &b)) {
        out.push_back(a);
        return;
    }
    // The strips above and below take a's full width, those at the sides only the overlap's
    // height, so none overlap. Cutting {3, 3, 6, 6} out of {0, 0, 10, 10} leaves {0, 0, 10, 3},
    // {0, 6, 10, 10}, {0, 3, 3, 6} and {6, 3, 10, 6}.
    if (a.top < overlap.top)
        out.push_back(RECT{a.left, a.top, a.right, overlap.top});
    if (overlap.bottom < a.bottom)
        out.push_back(RECT{a.left, overlap.bottom, a.right, a.bottom});
    if (a.left < overlap.left)
        out.push_back(RECT{a.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < a.right)
        out.push_back(RECT{overlap.right, overlap.top, a.right, overlap.bottom});
}

} // namespace

void Region::Add(const RECT& rect) {
    if (IsRectEmpty(&rect))
        return;
    // Only the pixels not yet in the region are added, so the pieces stay disjoint.
    std::vector<RECT> pieces{rect};
    // Each rectangle already held cuts the new pieces further; once none remain, rect was fully
    // covered and the region is unchanged.
    for (const RECT& have : m_rects) {
        std::vector<RECT> rest;
        for (const RECT& piece : pieces)
            SubtractInto(piece, have, rest);
        pieces.swap(rest);
        if (pieces.empty())
            return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
    // Widening can bring in pixels nobody added. Only Add checks the limit, so Subtract and
    // Intersect may leave more pieces until an Add next appends some.
    if (m_rects.size() > kMaxRects) {
        const RECT bounds = Bounds();
        m_rects.assign(1, bounds);
    }
}

void Region::Add(const Region& other) {
    for (const RECT& r : other.m_rects)
        Add(r);
}

void Region::Intersect(const RECT& rect) {
    std::vector<RECT> kept;
    for (const RECT& r : m_rects) {
        RECT overlap;
        if (IntersectRect(&overlap, &r, &rect))
            kept.push_back(overlap);
    }
    m_rects.swap(kept);
}

void Region::Intersect(const Region& other) {
    // Both sides are disjoint, so the pairwise overlaps are disjoint too.
    std::vector<RECT> kept;
    for (const RECT& a : m_rects) {
        for (const RECT& b : other.m_rects) {
            RECT overlap;
            if (IntersectRect(&overlap, &a, &b))
                kept.push_back(overlap);
        }
    }
    m_rects.swap(kept);
}

void Region::Subtract(const RECT& rect) {
    if (IsRectEmpty(&rect))
        return;
    std::vector<RECT> rest;
    for (const RECT& r : m_rects)
        SubtractInto(r, rect, rest);
    m_rects.swap(rest);
}

void Region::Offset(int dx, int dy) {
    for (RECT& r : m_rects)
        OffsetRect(&r, dx, dy);
}

bool Region::Intersects(const RECT& rect) const {
    for (const RECT& r : m_rects) {
        RECT overlap;
        if (IntersectRect(&overlap, &r, &rect))
            return true;
    }
    return false;
}

bool Region::Contains(POINT pt) const {
    for (const RECT& r : m_rects) {
        if (PtInRect(&r, pt))
            return true;
    }
    return false;
}

RECT Region::Bounds() const {
    RECT bounds{0, 0, 0, 0};
    // The zero start is empty, so UnionRect takes the first rectangle as it is and the origin is
    // not pulled into the bounds.
    for (const RECT& r : m_rects)
        UnionRect(&bounds, &bounds, &r);
    return bounds;
}
