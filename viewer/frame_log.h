// An opt-in record of the pictures the viewer painted, for measuring it: with
// NALVWEB_VIEWER_FRAME_LOG naming a file, one line "frame N age_us A ui_us U" per painted frame
// that carries a render time (A: from its render time to its block transfer; U: the
// user-interface thread's time for it). Nothing is written without the setting.
#pragma once

#include <cstdint>

class FrameLog {
public:
    static FrameLog& from_environment();
    void painted(int64_t number, int64_t render_us, int64_t ui_us);

private:
    FrameLog();
    int fd_ = -1;
};
