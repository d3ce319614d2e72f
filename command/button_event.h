// One panel button event as it travels from the user-interface thread to the command worker:
// copied by value into and out of the event queue.
#pragma once

#include <cstdint>

constexpr int32_t kButtonPressed = 2;
constexpr int32_t kButtonReleased = 3;

struct ButtonEvent {
    uint32_t uButtonId; // 5000-5066 for the panel's and the navigation panel's buttons
    int32_t iKind;      // kButtonPressed or kButtonReleased
};
