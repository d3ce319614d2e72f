// What the viewer's test card shows: the settings it was given and what it was last asked to do.
// The credentials are deliberately not part of it, so nothing that draws the card can show them.
#pragma once

#include <cstdint>
#include <string>

struct CardState {
    int32_t server_id = 0;
    std::string host_name;
    int32_t http_port = 0;
    std::string proxy_address;
    int32_t proxy_port = 0;
    bool recording = false;
    bool playing = false;
    // The dispatch id of the last method received; 0 before the first.
    int last_method = 0;
    // The file name of the last picture written, or why it could not be.
    std::string last_picture;
    // What the stream is doing when there is no picture ("Connecting to …", why it failed).
    std::string status;
    // The outcome of the last method that had something to say (a recording's file, a reason).
    std::string notice;
};
