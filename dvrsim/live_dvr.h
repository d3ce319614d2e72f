// The DVR model on the real clock, shared by the key requests, the screen and GET /state: each
// change it makes is written to the simulator's log.
#pragma once

#include "dvrsim/dvr_log.h"
#include "dvrsim/dvr_model.h"

#include <cstdint>
#include <mutex>

class LiveDvr {
public:
    explicit LiveDvr(DvrLog& log);

    void press(std::uint8_t code);

    // Lets the clock run to now and returns the state then.
    DvrState state();

private:
    void write(const std::vector<std::string>& lines);

    std::mutex mutex_;
    DvrModel model_;
    DvrLog& log_;
};
