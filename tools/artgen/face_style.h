// The colours of a face in each of the four state strips.
#pragma once

#include "tools/artgen/color.h"

namespace artgen {

// In the order of the strips' resource numbers, 202 to 205.
enum class FaceState { Disabled, Pressed, Hover, Normal };

struct CapColors {
    Color top;
    Color bottom;
    Color border;
};

struct FaceStyle {
    CapColors blue; // every key but Close
    CapColors red;  // the navigation pad's Close key
    float gloss;    // opacity of the light band on the cap's upper half
    Color glyph;
    float shadow;   // opacity of the glyph's dark drop shadow
    Color number;   // camera numbers
    Color red_mark; // the record dot and disc
    int sink;       // how far a pressed key's glyph moves down
};

const FaceStyle& style_for(FaceState state);

} // namespace artgen
