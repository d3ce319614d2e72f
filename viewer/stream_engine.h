// The stream thread's body with FFmpeg: connecting, decoding, scaling, handing frames over,
// reconnecting, playing recordings and writing them.
#pragma once

#include "viewer/stream_shared.h"

// The entry points the viewer finds in the stream module.
const StreamEngine* stream_engine();
