/*
 * Tests the Region class by its covered area and by single points. A table drives add, subtract
 * and intersect in that fixed order, and a separate test feeds in more pieces than a region keeps.
 */
#include "platform/win/region.h"

#include <gtest/gtest.h>

namespace {

// Adds up the pieces one by one, so the sum equals the covered area only while no two pieces
// overlap. Two 10 x 10 squares sharing 5 x 5 must give 100 + 100 - 25 = 175, not 200.
long Area(const Region& r) {
    long area = 0;
    for (const RECT& p : r.Rects())
        area += static_cast<long>(p.right - p.left) * (p.bottom - p.top);
    return area;
}

// Rectangles leave out their right and bottom edges: a hole from 3 to 6 removes (5, 5) but keeps
// (6, 6), for an area of 100 - 9 = 91.
struct Case {
    const char* name;
    std::vector<RECT> added;
    RECT subtracted;
    RECT intersected;
    long area;
    std::vector<POINT> inside;
    std::vector<POINT> outside;
};

TEST(Region, AddSubtractIntersect) {
    // The neutral operands: subtracting an empty rectangle or intersecting with one larger than
    // all the input changes nothing, so a row can test a single operation.
    const RECT none{0, 0, 0, 0};
    const RECT all{-1000, -1000, 1000, 1000};
    const Case cases[] = {
        {"two apart",
         {{0, 0, 10, 10}, {20, 20, 30, 30}},
         none,
         all,
         200,
         {{5, 5}, {25, 25}},
         {{15, 15}, {10, 10}}},
        {"overlap counted once",
         {{0, 0, 10, 10}, {5, 5, 15, 15}},
         none,
         all,
         175,
         {{12, 12}, {2, 2}},
         {{12, 2}}},
        {"contained adds nothing", {{0, 0, 10, 10}, {2, 2, 4, 4}}, none, all, 100, {}, {}},
        {"empty adds nothing", {{0, 0, 10, 10}, {5, 5, 5, 9}}, none, all, 100, {}, {}},
        {"hole punched",
         {{0, 0, 10, 10}},
         {3, 3, 6, 6},
         all,
         91,
         {{2, 2}, {6, 6}},
         {{3, 3}, {5, 5}}},
        {"clipped",
         {{0, 0, 10, 10}, {20, 0, 30, 10}},
         none,
         {5, 0, 25, 10},
         100,
         {{5, 0}, {24, 9}},
         {{4, 0}, {25, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Region r;
        for (const RECT& a : c.added)
            r.Add(a);
        r.Subtract(c.subtracted);
        r.Intersect(c.intersected);
        EXPECT_EQ(Area(r), c.area);
        for (POINT p : c.inside)
            EXPECT_TRUE(r.Contains(p)) << p.x << "," << p.y;
        for (POINT p : c.outside)
            EXPECT_FALSE(r.Contains(p)) << p.x << "," << p.y;
    }
}

TEST(Region, ManyPiecesWidenToTheirBounds) {
    Region r;
    // A hundred single pixels with two-pixel gaps, the last from 297 to 298. They cannot all be
    // kept within 48 rectangles, so the region may cover more than was added, but never less at
    // the ends checked below.
    for (int i = 0; i < 100; ++i)
        r.Add(RECT{i * 3, 0, i * 3 + 1, 1});
    EXPECT_LE(r.Rects().size(), 48u);
    const RECT b = r.Bounds();
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.right, 298);
    EXPECT_TRUE(r.Contains(POINT{0, 0}));
    EXPECT_TRUE(r.Contains(POINT{297, 0}));
}

} // namespace
