/*
 * Appends one line per painted frame to a file opened once, when the log is first asked for.
 */
#include "viewer/frame_log.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

FrameLog::FrameLog() {
    const char* path = std::getenv("NALVWEB_VIEWER_FRAME_LOG");
    // Without a setting, or when opening fails, fd_ stays negative and painted() returns at once.
    if (path != nullptr && *path != '\0')
        fd_ = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

FrameLog& FrameLog::from_environment() {
    // The user-interface thread is its only writer, so one log for the process will do.
    static FrameLog log;
    return log;
}

void FrameLog::painted(int64_t number, int64_t render_us, int64_t ui_us) {
    if (fd_ < 0 || render_us < 0)
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The age is a difference from wall-clock time, so render_us must be microseconds since the
    // Unix epoch.
    const int64_t now_us = int64_t(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
    char line[96];
    const int length = std::snprintf(
        line, sizeof line, "frame %lld age_us %lld ui_us %lld\n", static_cast<long long>(number),
        static_cast<long long>(now_us - render_us), static_cast<long long>(ui_us));
    if (length > 0 && write(fd_, line, size_t(length)) < 0)
        return;
}
