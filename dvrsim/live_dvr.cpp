/*
 * One mutex covers both the model and the writing of its lines, so they are logged in the order
 * the changes happened.
 */
#include "dvrsim/live_dvr.h"

LiveDvr::LiveDvr(DvrLog& log) : model_(local_now()), log_(log) {}

void LiveDvr::press(std::uint8_t code) {
    std::lock_guard lock(mutex_);
    write(model_.press(code, local_now()));
}

DvrState LiveDvr::state() {
    std::lock_guard lock(mutex_);
    // A single reading serves both calls, so the state matches the moment advanced to.
    const DvrTime now = local_now();
    write(model_.advance(now));
    return model_.state(now);
}

void LiveDvr::write(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        log_.write(line);
}
