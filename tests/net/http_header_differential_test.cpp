// The header reader that looks ahead against the one that takes a byte per receive: over
// generated replies that arrive in pieces, both give the same result, leave the same bytes in
// the caller's buffer and take the same bytes from the socket.
#include "net/http_client.h"
#include "net/socket_io.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// The reader as it was: one wait and one receive per byte.
int ReadHeaderBytewise(SOCKET sockfd, char* buffer, unsigned size) {
    const unsigned limit = size > INT_MAX ? INT_MAX : size;
    unsigned count = 0;
    int state = 0;
    while (count < limit) {
        if (RecvAll(sockfd, buffer + count, 1, 0, 5) != 1)
            return -2;
        state = HeaderEndStep(state, static_cast<unsigned char>(buffer[count]));
        ++count;
        if (state == 4)
            break;
    }
    return static_cast<int>(count);
}

class LoopbackPair {
public:
    LoopbackPair() {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listener, 4);
        socklen_t length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_address = address;
    }
    ~LoopbackPair() { close(m_listener); }
    LoopbackPair(const LoopbackPair&) = delete;
    LoopbackPair& operator=(const LoopbackPair&) = delete;

    // A connected pair: first the reading end, then the writing end.
    std::pair<int, int> Connect() const {
        const int reader = socket(AF_INET, SOCK_STREAM, 0);
        connect(reader, reinterpret_cast<const sockaddr*>(&m_address), sizeof m_address);
        const int writer = accept(m_listener, nullptr, nullptr);
        return {reader, writer};
    }

private:
    int m_listener = -1;
    sockaddr_in m_address{};
};

struct Outcome {
    int result = 0;
    std::string buffer;   // the caller's whole buffer afterwards
    std::string leftover; // what the socket still held
};

using Reader = int (*)(SOCKET, char*, unsigned);

// The writer sends one piece, waits until the reader has taken all of it (or has returned), then
// sends the next, so every reader sees the same splits; at the end it closes its side.
Outcome ReadOver(const LoopbackPair& pair, Reader reader, const std::vector<std::string>& pieces,
                 unsigned size) {
    const auto [in, out] = pair.Connect();
    std::atomic<bool> done{false};
    std::thread writer([&, in = in, out = out] {
        for (const std::string& piece : pieces) {
            send(out, piece.data(), piece.size(), MSG_NOSIGNAL);
            int queued = 1;
            while (!done && ioctl(in, FIONREAD, &queued) == 0 && queued > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        shutdown(out, SHUT_WR);
    });
    Outcome outcome;
    std::vector<char> buffer(size, '#');
    outcome.result = reader(in, buffer.data(), size);
    done = true;
    writer.join();
    outcome.buffer.assign(buffer.begin(), buffer.end());
    char rest[512];
    for (ssize_t got; (got = recv(in, rest, sizeof rest, 0)) > 0;)
        outcome.leftover.append(rest, static_cast<size_t>(got));
    close(in);
    close(out);
    return outcome;
}

std::string GenerateReply(std::mt19937& random) {
    static const char* const kPieces[] = {
        "HTTP/1.1 200 OK", "\r\n", "\n", "\r",  "Content-Length: 5", "Server: dvr", "x",
        "\r\n\r\n",        "\n\n", "\0", "\xff"};
    constexpr int kPieceCount = sizeof kPieces / sizeof kPieces[0];
    std::string reply;
    const int count = std::uniform_int_distribution<int>(0, 40)(random);
    for (int i = 0; i < count; ++i) {
        const char* piece = kPieces[std::uniform_int_distribution<int>(0, kPieceCount - 1)(random)];
        reply.append(piece, *piece == '\0' ? 1 : std::char_traits<char>::length(piece));
    }
    // Most replies end their header and go on with a body, as a DVR's do.
    if (std::uniform_int_distribution<int>(0, 9)(random) < 8)
        reply += "\r\n\r\nhello body";
    return reply;
}

std::vector<std::string> SplitAtRandom(const std::string& reply, std::mt19937& random) {
    std::vector<size_t> cuts;
    const int count = std::uniform_int_distribution<int>(0, 4)(random);
    for (int i = 0; i < count && !reply.empty(); ++i)
        cuts.push_back(std::uniform_int_distribution<size_t>(1, reply.size())(random));
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::string> pieces;
    size_t from = 0;
    for (size_t cut : cuts) {
        if (cut > from)
            pieces.push_back(reply.substr(from, cut - from));
        from = std::max(from, cut);
    }
    if (from < reply.size())
        pieces.push_back(reply.substr(from));
    return pieces;
}

TEST(HttpHeaderDifferential, LookingAheadReadsWhatTheBytewiseReaderReads) {
    const LoopbackPair pair;
    std::mt19937 random(20261225);
    const unsigned sizes[] = {1, 2, 7, 16, 40, 2048};
    for (int round = 0; round < 3000; ++round) {
        const std::string reply = GenerateReply(random);
        const std::vector<std::string> pieces = SplitAtRandom(reply, random);
        const unsigned size = sizes[round % 6];
        const Outcome bytewise = ReadOver(pair, ReadHeaderBytewise, pieces, size);
        const Outcome peeked = ReadOver(pair, HttpReadHeader, pieces, size);
        const std::string where = "round " + std::to_string(round) + ", size " +
                                  std::to_string(size) + ", reply " +
                                  ::testing::PrintToString(reply);
        ASSERT_EQ(peeked.result, bytewise.result) << where;
        ASSERT_EQ(peeked.buffer, bytewise.buffer) << where;
        ASSERT_EQ(peeked.leftover, bytewise.leftover) << where;
    }
}

} // namespace
