// Identifiers of the sample control library, shared by its source and by C++ code: the
// compiler takes the #define lines and passes over the rest.
#ifndef CONTROL_SHAPE_IDS_H
#define CONTROL_SHAPE_IDS_H
#pragma once

#include <cstdint>

#define SHAPE_LIBID_TEXT "6B29FC40-CA47-1067-B31D-00DD010662DA"
#define SHAPE_DISPATCH_IID "6B29FC40-CA47-1067-B31D-00DD010662DB"
#define SHAPE_SOURCE_VERSION_MINOR 0 /* the minor version */
#define DISPID_PORT_BASE 2 // the first numeric property

inline constexpr int32_t kShapeFirstProperty = 1;
#define SHAPE_MAKE_ID(n) ((n) + 1)

#endif
