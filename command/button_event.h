// The one vocabulary of a button event, used by everything it passes through: the skin button
// that reports it, the navigation pad and the panel view that route it, the control's window
// message and the command worker's queue.
#pragma once

#include <cstdint>

// An event's kind is the state the button has just entered: Pressed on a press, Hover on a
// release (the pointer is still over the button). A button reports no other kind.
constexpr int32_t kButtonPressed = 2;
constexpr int32_t kButtonReleased = 3;

// One event as it travels from the user-interface thread to the command worker: copied by value
// into and out of the event queue.
struct ButtonEvent {
    uint32_t uButtonId; // one of the button identifiers of command/button_ids.h
    int32_t iKind;      // kButtonPressed or kButtonReleased
};
