// Writes a surface's pixels to a PNG file: the headless display's screenshots.
#pragma once

#include "platform/gdi/surface.h"

// Writes the surface as an 8-bit RGB PNG file at path, replacing one that is there. TRUE on
// success; FALSE for an empty surface or a file that cannot be written.
BOOL WriteSurfacePng(const Surface* surface, const char* path);
