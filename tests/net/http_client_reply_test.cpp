#include "net/http_client.h"
#include "net/socket_io.h"

#include "tests/support/scripted_peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using nalvtest::PeerChunk;
using nalvtest::PeerScript;
using nalvtest::ScriptedPeer;
using Clock = std::chrono::steady_clock;

constexpr char kOkLine[] = "HTTP/1.1 200 OK\r\n";

// The reply is read into a heap buffer of exactly size bytes, so that the sanitizer builds catch
// any write or read past it; guard checks the rest of the time.
struct Exchange {
    int result;
    std::vector<char> buffer;
};

Exchange Get(const PeerScript& script, unsigned size) {
    ScriptedPeer peer(script);
    Exchange exchange{0, std::vector<char>(size, '#')};
    exchange.result = HttpGet("/k", "127.0.0.1", peer.port(), "admin", "1234",
                              exchange.buffer.data(), size, nullptr, 0);
    return exchange;
}

PeerScript After(std::vector<PeerChunk> chunks, PeerScript::After after) {
    return PeerScript{"\r\n\r\n", std::move(chunks), after};
}

TEST(HttpReply, ResultsForTypicalAndBrokenReplies) {
    const std::string header5 = std::string(kOkLine) + "Content-Length: 5\r\n\r\n";
    const std::string lfHeader = "HTTP/1.1 200 OK\nContent-Length: 2\n\n";
    const std::string lowerHeader = std::string(kOkLine) + "content-length: 5\r\n\r\n";
    const std::string noLength = std::string(kOkLine) + "Server: dvr\r\n\r\n";
    const std::string errorStatus = "HTTP/1.1 401 Unauthorized\r\n\r\n";
    // A 2040-byte header announcing 20 bytes: 2060 exceed the worker's 2048.
    std::string big = std::string(kOkLine) + "Content-Length: 20\r\nX: ";
    big += std::string(2040 - big.size() - 4, 'x') + "\r\n\r\n";
    const std::string exact = std::string(kOkLine) + "Content-Length: 3\r\n\r\n";
    const std::string shortBody = std::string(kOkLine) + "Content-Length: 10\r\n\r\n";
    const std::string signed3 = std::string(kOkLine) + "Content-Length: \t+3x\r\n\r\n";
    const std::string minus1 = std::string(kOkLine) + "Content-Length: -1\r\n\r\n";
    const std::string noDigits = std::string(kOkLine) + "Content-Length: none\r\n\r\n";
    auto length = [](const std::string& text) { return static_cast<int>(text.size()); };

    struct Case {
        const char* name;
        PeerScript script;
        unsigned size;
        int result;
        std::string stored; // the buffer's first result bytes
    };
    const Case cases[] = {
        {"body after header", PeerScript::Reply(header5 + "hello"), 2048,
         static_cast<int>(header5.size()) + 5, header5 + "hello"},
        {"body in late chunks",
         After({{kOkLine}, {"Content-Length: 5\r\n", 20ms}, {"\r\nhe", 20ms}, {"llo", 20ms}},
               PeerScript::After::Close),
         2048, static_cast<int>(header5.size()) + 5, header5 + "hello"},
        {"LF LF ends the header", PeerScript::Reply(lfHeader + "ok"), 2048,
         static_cast<int>(lfHeader.size()) + 2, lfHeader + "ok"},
        {"lower-case field is ignored", PeerScript::Reply(lowerHeader + "hello"), 2048,
         static_cast<int>(lowerHeader.size()), lowerHeader},
        {"no Content-Length", PeerScript::Reply(noLength + "extra"), 2048,
         static_cast<int>(noLength.size()), noLength},
        {"error status is a reply", PeerScript::Reply(errorStatus), 2048,
         static_cast<int>(errorStatus.size()), errorStatus},
        {"body does not fit", PeerScript::Reply(big + std::string(20, 'b')), 2048, -2, ""},
        {"body fits exactly", PeerScript::Reply(exact + "abc"),
         static_cast<unsigned>(exact.size()) + 3, static_cast<int>(exact.size()) + 3,
         exact + "abc"},
        {"header never ends in the buffer", PeerScript::Reply(std::string(300, 'h')), 100, 100,
         std::string(100, 'h')},
        {"peer closes inside the header", PeerScript::Reply(std::string(kOkLine) + "Content-Len"),
         2048, -2, ""},
        {"peer closes before any byte", After({}, PeerScript::After::Close), 2048, -2, ""},
        {"peer resets inside the header", After({{kOkLine}}, PeerScript::After::Reset), 2048, -2,
         ""},
        {"short body is not detected", PeerScript::Reply(shortBody + "abc"), 2048,
         length(shortBody) + 10, shortBody + "abc"},
        {"negative length is no body", PeerScript::Reply(minus1 + "xyz"), 2048, length(minus1),
         minus1},
        {"huge length",
         PeerScript::Reply(std::string(kOkLine) + "Content-Length: 99999999999999\r\n\r\n"), 2048,
         -2, ""},
        {"length with sign and spaces", PeerScript::Reply(signed3 + "abc"), 2048,
         length(signed3) + 3, signed3 + "abc"},
        {"length without digits", PeerScript::Reply(noDigits + "abc"), 2048, length(noDigits),
         noDigits},
        // The digits run up to the buffer's end: the length must be read from the buffer only.
        {"digits up to the end of a full buffer",
         PeerScript::Reply(std::string(kOkLine) + "Content-Length: 123456789\r\n\r\n"), 41, -2, ""},
        {"header fills the buffer, length 0",
         PeerScript::Reply(std::string(kOkLine) + "Content-Length: 0\r\n\r\n"), 34, 34, ""},
    };
    for (const Case& c : cases) {
        const Exchange exchange = Get(c.script, c.size);
        EXPECT_EQ(exchange.result, c.result) << c.name;
        if (!c.stored.empty()) {
            EXPECT_EQ(std::string(exchange.buffer.data(), c.stored.size()), c.stored) << c.name;
        }
    }
}

TEST(HttpReply, OversizedBodyIsReportedInsideAsNotFitting) {
    ScriptedPeer peer(PeerScript::Reply(std::string(kOkLine) + "Content-Length: 20\r\n\r\n"));
    const SOCKET s = HttpOpenRequest(inet_addr("127.0.0.1"), peer.port(), "", "", "/", 5, 0, 0);
    ASSERT_NE(s, INVALID_SOCKET);
    char buffer[50];
    EXPECT_EQ(HttpReadReply(s, buffer, sizeof buffer), -5);
    CloseGracefully(s);
}

TEST(HttpReply, SilentPeerFailsAfterTheFiveSecondWait) {
    const auto start = Clock::now();
    const Exchange exchange = Get(PeerScript::Silent(), 2048);
    const auto waited = Clock::now() - start;
    EXPECT_EQ(exchange.result, -2);
    EXPECT_GE(waited, 4900ms);
}

TEST(HttpReply, ArbitraryPeerBytesGiveAResultCode) {
    // Deterministic noise, rich in line ends and in pieces of the length field, at buffer sizes
    // around the interesting edges. Every answer must be a code or a length within the buffer.
    const char* pieces[] = {"\r", "\n",  "Content-Length:", " ", "7", "-", "9999999999", "x",
                            "\0", "\xff"};
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    const unsigned sizes[] = {1, 2, 15, 16, 64, 2048};
    for (int round = 0; round < 60; ++round) {
        std::string reply;
        const unsigned count = next() % 120;
        for (unsigned i = 0; i < count; ++i) {
            const char* piece = pieces[next() % 10];
            reply.append(piece, *piece == '\0' ? 1 : std::char_traits<char>::length(piece));
        }
        const unsigned size = sizes[round % 6];
        const Exchange exchange =
            Get(PeerScript{"\r\n\r\n", {{reply}}, PeerScript::After::Close}, size);
        EXPECT_TRUE(exchange.result == -2 ||
                    (exchange.result > 0 && static_cast<unsigned>(exchange.result) <= size))
            << "round " << round << " result " << exchange.result;
    }
}

} // namespace
