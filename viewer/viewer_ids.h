// The video viewer control's fixed class id, by which the panel creates it.
#pragma once

#include "platform/com/guid.h"

#define K7TZ_VIEWER_CLSID_TEXT "50729A2B-670D-4DD9-B30D-F35B495C1B53"

inline constexpr CLSID CLSID_K7tzViewer = MakeGuid(K7TZ_VIEWER_CLSID_TEXT);
