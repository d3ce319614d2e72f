// The graphics layer in one include: objects, bitmaps, device contexts, drawing, fonts and text.
#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text.h"
