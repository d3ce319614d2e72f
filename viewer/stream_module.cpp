// K7TZSTREAM.so: the viewer's stream module, showing its loader only the one entry point.
#include "viewer/stream_engine.h"

extern "C" __attribute__((visibility("default"))) const StreamEngine* k7tz_stream_engine() {
    return stream_engine();
}
