// What the viewer says about its stream when it has no live picture, in the words the card
// shows: connecting, why a connection failed, and when it tries again.
#pragma once

#include <string>

struct StreamStatus {
    enum class State { idle, connecting, playing, waiting };
    State state = State::idle;
    // The card's line; empty while playing.
    std::string text;
    // True while the picture comes from a recording rather than the live stream.
    bool from_file = false;
};

// "Connecting to HOST…"
inline std::string connecting_text(const std::string& host) {
    return "Connecting to " + host + "\u2026";
}

// "No video from HOST: REASON — trying again in N s" for an FFmpeg error code of opening or
// reading address (whose path names a missing stream); retry_seconds 0 leaves the retry out.
std::string failure_text(const std::string& host, const std::string& address, int error,
                         int retry_seconds);

// The reason alone, e.g. "wrong user or password (401)".
std::string failure_reason(const std::string& address, int error);

// The error code the viewer uses when no picture came for a while.
inline constexpr int kNoPictureError = -0x4E4F5043; // "NOPC"
// The seconds without a picture after which the viewer gives up on a connection.
inline constexpr int kNoPictureSeconds = 5;

// The wait before attempt number attempt (0 for the first retry): 1, 2, 4, ... 30 s.
int retry_delay_seconds(int attempt);
