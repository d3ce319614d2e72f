/*
 * Computes the centred rectangle of a picture, at its source size or scaled to fit, from plain
 * numbers and without shared state.
 */
#include "viewer/picture_layout.h"

#include <algorithm>
#include <cmath>

RECT picture_rect(int width, int height, int source_width, int source_height, double aspect,
                  PictureScale scale) {
    if (width <= 0 || height <= 0 || source_width <= 0 || source_height <= 0)
        return RECT{0, 0, 0, 0};
    if (!(aspect > 0))
        aspect = 1;
    int shown_width = source_width;
    int shown_height = source_height;
    if (scale == PictureScale::fit) {
        // For 1920x1080 square pixels in 800x400, shape is 1.78 and full width would need 450
        // rows, so the height becomes 400, the width 711 and left 44.
        const double shape = source_width * aspect / source_height;
        shown_width = width;
        shown_height = static_cast<int>(std::lround(width / shape));
        if (shown_height > height) {
            shown_height = height;
            shown_width = std::clamp(static_cast<int>(std::lround(height * shape)), 1, width);
        }
        shown_height = std::max(shown_height, 1);
    }
    const int left = (width - shown_width) / 2;
    const int top = (height - shown_height) / 2;
    return RECT{left, top, left + shown_width, top + shown_height};
}
