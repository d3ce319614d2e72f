// The panel's background picture, 929 x 576: the body, the bezel round the video viewer and the
// camera keys, the clock's window, the trays of the right-hand keys and the maker's mark.
#pragma once

#include "tools/artgen/image.h"
#include "tools/artgen/text_renderer.h"

namespace artgen {

constexpr int kPanelWidth = 929;
constexpr int kPanelHeight = 576;

// The clock draws its texts on cells of nearly this blue, so its window is exactly this colour.
inline const Color kClockBlue = Color::rgb(52, 71, 148);
constexpr Rect kClockRect{748, 28, 908, 83};
constexpr Rect kViewerRect{12, 12, 718, 494};

Image paint_panel_background(const TextRenderer& text);

} // namespace artgen
