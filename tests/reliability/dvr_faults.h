// The ways a DVR can misbehave towards a key request, as one table that the client-level and
// the whole-system tests both run.
#pragma once

#include "tests/support/scripted_peer.h"

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace reltest {

struct DvrFault {
    enum class Peer {
        Scripted, // a ScriptedPeer follows script on the first connection, answers 200 after
        Refused,  // nothing listens on the port
        Backlog,  // a listener whose queue is full: connect is never answered
    };
    std::string name;
    Peer peer = Peer::Scripted;
    nalvtest::PeerScript script;
    // HttpGet's result with a 2048-byte buffer: -2, or kAnswered for any reply length.
    int result = -2;
    // How long the request may hold the worker at worst, so the scripts wait it out.
    std::chrono::milliseconds holds{0};
};

inline constexpr int kAnswered = 1;

// GoogleTest names a case by its fault rather than by its bytes.
inline void PrintTo(const DvrFault& fault, std::ostream* out) {
    *out << fault.name;
}

const std::vector<DvrFault>& DvrFaults();

// The reply that the peer gives once the fault has passed.
std::string OkReply();

} // namespace reltest
