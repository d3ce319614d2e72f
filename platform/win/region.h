// A set of pixels kept as disjoint rectangles: update regions, visible regions and the parts of
// a frame buffer still to be shown.
#pragma once

#include "platform/sys/windef.h"

#include <vector>

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect) { Add(rect); }

    // Adds the pixels of rect; empty rectangles add nothing.
    void Add(const RECT& rect);
    void Add(const Region& other);
    // Keeps only the pixels inside rect, or inside other.
    void Intersect(const RECT& rect);
    void Intersect(const Region& other);
    void Subtract(const RECT& rect);
    void Offset(int dx, int dy);
    void Clear() { m_rects.clear(); }

    bool Empty() const { return m_rects.empty(); }
    bool Intersects(const RECT& rect) const;
    bool Contains(POINT pt) const;
    // The smallest rectangle holding every pixel; all zero when empty.
    RECT Bounds() const;
    const std::vector<RECT>& Rects() const { return m_rects; }

private:
    // Past this many pieces the region is widened to its bounding rectangle: painting a little
    // more is cheaper than carrying a fragmented region around.
    static constexpr size_t kMaxRects = 48;

    std::vector<RECT> m_rects;
};
