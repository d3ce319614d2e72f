// The DVR's state as the JSON document of GET /state.
#pragma once

#include "dvrsim/dvr_state.h"

#include <string>

// {"mode": "split4", "camera": 3, "page": 0, "cameras": [1, 2, 3, 4], "sequence": false,
//  "menu": {"open": true, "row": "date", "values": {"camera": 3, "date": "2026-12-25",
//  "time": "09:00"}}, "playback": {"active": true, "speed": 2, "paused": false,
//  "position": "2026-12-25 09:00:04"}, "recording": false, "time": "2026-12-25 10:30:00"};
// the position is null for the live picture.
std::string state_json(const DvrState& state);
