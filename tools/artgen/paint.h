// What a mask is painted with: one colour, or a vertical gradient through several colours.
#pragma once

#include "tools/artgen/color.h"

#include <utility>
#include <vector>

namespace artgen {

class Paint {
public:
    static Paint solid(Color c) { return Paint({{0.0f, c}}); }
    // From c0 at pixel row y0 to c1 at row y1 (rows beyond keep the end colours).
    static Paint vertical(float y0, Color c0, float y1, Color c1) {
        return Paint({{y0, c0}, {y1, c1}});
    }
    // Stops are (row, colour) in increasing rows.
    static Paint stops(std::vector<std::pair<float, Color>> stops) {
        return Paint(std::move(stops));
    }

    Color at(float y) const;

private:
    explicit Paint(std::vector<std::pair<float, Color>> stops) : stops_(std::move(stops)) {}

    std::vector<std::pair<float, Color>> stops_;
};

} // namespace artgen
