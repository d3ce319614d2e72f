// Gradient evaluation.
#include "tools/artgen/paint.h"

namespace artgen {

// Walks the stops, at least one, to the pair around y and mixes them: between rows 2 and 12, y = 7
// mixes by 0.5.
Color Paint::at(float y) const {
    if (y <= stops_.front().first)
        return stops_.front().second;
    for (size_t i = 1; i < stops_.size(); ++i) {
        if (y <= stops_[i].first) {
            const auto& [y0, c0] = stops_[i - 1];
            const auto& [y1, c1] = stops_[i];
            // The earlier tests put y above y0, so the divisor is positive.
            return mix(c0, c1, (y - y0) / (y1 - y0));
        }
    }
    return stops_.back().second;
}

} // namespace artgen
