// Where a picture of the stream goes in the viewer: fitted whole into it keeping its shape, or
// at its own pixel size, centred either way.
#pragma once

#include "platform/sys/windef.h"

enum class PictureScale { fit, original };

// The picture's rectangle in a viewer of width x height for a source of source_width x
// source_height pixels whose pixels are aspect (width / height, 1 for square) wide. In fit mode
// it lies wholly inside the viewer and touches two opposite edges; at the original size it may
// reach past the edges (negative left or top). Empty for an empty source or viewer.
RECT picture_rect(int width, int height, int source_width, int source_height, double aspect,
                  PictureScale scale);
