// Writes a surface's pixels to a PNG file: the headless display's screenshots.
#pragma once

#include "platform/gdi/surface.h"

// Writes the surface as an 8-bit RGB PNG file at path, as WriteFileContent writes a file: a
// regular file is replaced in one step (untouched on failure), a pipe or a device written
// directly. TRUE on success; FALSE with errno saying why (EINVAL for an empty surface).
BOOL WriteSurfacePng(const Surface* surface, const char* path);
