#include "tests/reliability/dvr_faults.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace reltest {
namespace {

using nalvtest::PeerChunk;
using nalvtest::PeerScript;
using std::chrono::milliseconds;

constexpr char kRequestEnd[] = "\r\n\r\n";

PeerScript Sends(std::vector<PeerChunk> chunks, PeerScript::After after) {
    PeerScript script;
    script.await = kRequestEnd;
    script.chunks = std::move(chunks);
    script.after = after;
    return script;
}

PeerScript Trickled(const std::string& bytes, milliseconds gap) {
    std::vector<PeerChunk> chunks;
    for (char byte : bytes)
        chunks.push_back(PeerChunk{std::string(1, byte), gap});
    return Sends(std::move(chunks), PeerScript::After::Close);
}

std::string Garbage() {
    // High bytes and NULs but no CR or LF, so no header end is ever seen.
    std::string bytes;
    for (int i = 0; i < 300; ++i)
        bytes.push_back(static_cast<char>(i % 2 == 0 ? 0x80 + i % 127 : 0));
    return bytes;
}

std::vector<DvrFault> MakeFaults() {
    const milliseconds waitBound(5000);
    const std::string shortHeader = "HTTP/1.1 200 OK\r\n\r\n";
    const std::string longHeader =
        "HTTP/1.1 200 OK\r\nX-Filler: " + std::string(2100, 'x') + "\r\nContent-Length: 0\r\n\r\n";
    return {
        {"Refused", DvrFault::Peer::Refused, {}, -2, milliseconds(100)},
        {"NeverAccepted", DvrFault::Peer::Backlog, {}, -2, waitBound},
        {"AcceptedAndSilent", DvrFault::Peer::Scripted, PeerScript::Silent(), -2, waitBound},
        // Every byte comes within the wait, so the whole exchange has no bound but the buffer.
        {"HeaderTrickled", DvrFault::Peer::Scripted, Trickled(shortHeader, milliseconds(500)),
         kAnswered, milliseconds(500 * 19 + 500)},
        {"Unauthorized", DvrFault::Peer::Scripted,
         PeerScript::Reply("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"DVR\"\r\n"
                           "Content-Length: 0\r\n\r\n"),
         kAnswered, milliseconds(100)},
        {"HeaderEndedByLfLf", DvrFault::Peer::Scripted,
         PeerScript::Reply("HTTP/1.1 200 OK\nContent-Length: 2\n\nok"), kAnswered,
         milliseconds(100)},
        // The header arrived whole: an answer without a body.
        {"NegativeLength", DvrFault::Peer::Scripted,
         PeerScript::Reply("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nxyz"), kAnswered,
         milliseconds(100)},
        {"HugeLength", DvrFault::Peer::Scripted,
         PeerScript::Reply("HTTP/1.1 200 OK\r\nContent-Length: 99999999\r\n\r\nxyz"), -2,
         milliseconds(100)},
        // The body's end is not checked when the peer closes early: the reply counts.
        {"BodyCutShort", DvrFault::Peer::Scripted,
         PeerScript::Reply("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b"), kAnswered,
         milliseconds(100)},
        // A header that fills the buffer is taken as a whole one.
        {"HeaderOverBuffer", DvrFault::Peer::Scripted, PeerScript::Reply(longHeader), kAnswered,
         milliseconds(100)},
        {"BinaryGarbage", DvrFault::Peer::Scripted, PeerScript::Reply(Garbage()), -2,
         milliseconds(100)},
        {"ResetInsideHeader", DvrFault::Peer::Scripted,
         Sends({PeerChunk{"HTTP/1.1 200 O", milliseconds(0)}}, PeerScript::After::Reset), -2,
         milliseconds(100)},
    };
}

} // namespace

const std::vector<DvrFault>& DvrFaults() {
    static const std::vector<DvrFault> faults = MakeFaults();
    return faults;
}

std::string OkReply() {
    return "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
}

} // namespace reltest
