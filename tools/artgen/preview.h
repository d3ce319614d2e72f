// Previews for looking at the artwork: the panel as it appears, with every placed button in
// its normal face and the navigation pad open.
#pragma once

#include "tools/artgen/image.h"

namespace artgen {

// Faces are cut from the normal strip, or the disabled one for the keys that start disabled;
// show_nav pastes the open navigation pad.
Image compose_panel(const Image& panel, const Image& nav, const Image& normal_strip,
                    const Image& disabled_strip, bool show_nav);

} // namespace artgen
