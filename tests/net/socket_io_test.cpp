/*
 * Runs the connect, receive, send and close helpers against real peers on the loopback interface.
 * Most tests start a scripted peer, connect through ConnectTo, make the call under test and then
 * close. What the peer received is read after CloseGracefully where the test depends on the whole
 * stream. A failed ConnectWithTimeout closes the socket itself, while a failed receive leaves that
 * to the caller. Timing checks use lower bounds only, so a slow machine does not fail them.
 */
#include "net/socket_io.h"

#include "tests/support/full_backlog_peer.h"
#include "tests/support/scripted_peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using nalvtest::FullBacklogPeer;
using nalvtest::PeerChunk;
using nalvtest::PeerScript;
using nalvtest::ScriptedPeer;
using Clock = std::chrono::steady_clock;

// Port 0 lets bind choose a free port.
sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// Descriptor numbers are reused, so ask before the test opens anything else that could take the
// same number.
bool IsOpen(int fd) {
    return fcntl(fd, F_GETFD) != -1;
}

// Needs an open descriptor: the -1 of a failed fcntl has every bit set and would read as
// non-blocking.
bool IsNonBlocking(int fd) {
    return (fcntl(fd, F_GETFL) & O_NONBLOCK) != 0;
}

// The caller owns the returned socket. A failed connect is recorded but does not stop the test.
SOCKET ConnectTo(int port) {
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    EXPECT_EQ(ConnectWithTimeout(s, &address, 5), 0);
    return s;
}

// A socket number that an fd_set cannot hold, or -1 when the process may not have one.
int DupBeyondFdSetSize(int fd) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // The limit is one more than the highest number allowed. With an FD_SETSIZE of 1024 this asks
    // for 1040, and the duplicate gets number 1032.
    const rlim_t wanted = FD_SETSIZE + 16;
    if (limit.rlim_cur < wanted && limit.rlim_max >= wanted) {
        limit.rlim_cur = wanted;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    // The duplicate shares the connection with fd, so each number has to be closed separately.
    return dup2(fd, FD_SETSIZE + 8);
}

TEST(ConnectWithTimeout, AcceptedConnectionLeavesTheSocketBlocking) {
    ScriptedPeer peer(PeerScript::Silent());
    const SOCKET s = ConnectTo(peer.port());
    EXPECT_FALSE(IsNonBlocking(s));
    CloseGracefully(s);
    EXPECT_TRUE(peer.received(0).has_value());
}

TEST(ConnectWithTimeout, RefusedConnectionReportsItsErrorAndClosesTheSocket) {
    // A bound socket that is not listening keeps the port taken and refuses every connect.
    const int holder = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), length), 0);
    // Replaces port 0 in the address with the port that bind chose, which the connect below aims
    // at.
    ASSERT_EQ(getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length), 0);

    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    errno = 0;
    EXPECT_EQ(ConnectWithTimeout(s, &address, 5), -1);
    // The connect's own error has to survive the closing of the socket.
    EXPECT_EQ(errno, ECONNREFUSED);
    EXPECT_FALSE(IsOpen(s));
    close(holder);
}

TEST(ConnectWithTimeout, UnansweredConnectTimesOutAndClosesTheSocket) {
    FullBacklogPeer peer;
    // With room left in the backlog the connect would succeed and the timeout would never be
    // tested.
    ASSERT_TRUE(peer.full());
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(peer.port());
    const auto start = Clock::now();
    EXPECT_EQ(ConnectWithTimeout(s, &address, 1), -1);
    EXPECT_EQ(errno, WSAETIMEDOUT);
    EXPECT_GE(Clock::now() - start, 900ms);
    EXPECT_FALSE(IsOpen(s));
}

TEST(ConnectWithTimeout, NegativeTimeoutWaitsUntilSomethingHappens) {
    // With no limit the connect waits until the socket is shut down from another thread; a
    // limit of 0 or a rejected select would have returned at once.
    FullBacklogPeer peer;
    ASSERT_TRUE(peer.full());
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(peer.port());
    // The thread starts before the clock does, so the test asks for 250 ms rather than the full
    // 300.
    std::thread stopper([s] {
        std::this_thread::sleep_for(300ms);
        shutdown(s, SHUT_RDWR);
    });
    const auto start = Clock::now();
    EXPECT_EQ(ConnectWithTimeout(s, &address, -1), -1);
    EXPECT_GE(Clock::now() - start, 250ms);
    EXPECT_NE(errno, WSAETIMEDOUT);
    // A thread that is still joinable when destroyed ends the process.
    stopper.join();
}

TEST(ConnectWithTimeout, SocketBeyondFdSetSizeFailsInsteadOfOverrunningTheSet) {
    FullBacklogPeer peer;
    ASSERT_TRUE(peer.full());
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    const int big = DupBeyondFdSetSize(s);
    // Leaves the high number as the only descriptor of this socket, and leaves nothing open if the
    // test is skipped.
    close(s);
    if (big < 0)
        GTEST_SKIP() << "no socket number beyond FD_SETSIZE allowed";
    const sockaddr_in address = Loopback(peer.port());
    EXPECT_EQ(ConnectWithTimeout(big, &address, 1), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(IsOpen(big));
}

TEST(RecvWithTimeout, SilentPeerTimesOutAndTheSocketStaysOpen) {
    ScriptedPeer peer(PeerScript::Silent());
    const SOCKET s = ConnectTo(peer.port());
    char byte;
    const auto start = Clock::now();
    EXPECT_EQ(RecvWithTimeout(s, &byte, 1, 0, 1), -1);
    EXPECT_EQ(errno, WSAETIMEDOUT);
    EXPECT_GE(Clock::now() - start, 900ms);
    ASSERT_TRUE(IsOpen(s));
    // A successful send shows that the timeout left the connection usable, not merely the
    // descriptor open.
    EXPECT_EQ(SendAll(s, "still here", 10, 0), 10);
    CloseGracefully(s);
    EXPECT_EQ(peer.received(0), "still here");
}

TEST(RecvWithTimeout, NegativeTimeoutWaitsForLateBytes) {
    ScriptedPeer peer(PeerScript{"", {{"late", 300ms}}, PeerScript::After::Close});
    const SOCKET s = ConnectTo(peer.port());
    char buffer[8];
    // Returns as soon as bytes arrive, without filling the 8-byte buffer. The next call gives 0
    // for the end of the stream.
    EXPECT_EQ(RecvWithTimeout(s, buffer, sizeof buffer, 0, -1), 4);
    EXPECT_EQ(std::string(buffer, 4), "late");
    EXPECT_EQ(RecvWithTimeout(s, buffer, sizeof buffer, 0, -1), 0);
    CloseGracefully(s);
}

TEST(RecvWithTimeout, SocketBeyondFdSetSizeFails) {
    // The peer has a byte to send, so the failure cannot be put down to silence.
    ScriptedPeer peer(PeerScript::Reply("x"));
    const SOCKET s = ConnectTo(peer.port());
    const int big = DupBeyondFdSetSize(s);
    if (big < 0)
        GTEST_SKIP() << "no socket number beyond FD_SETSIZE allowed";
    char byte;
    EXPECT_EQ(RecvWithTimeout(big, &byte, 1, 0, 1), -1);
    EXPECT_EQ(errno, EINVAL);
    // The failed receive leaves the descriptor open, so the test closes it.
    close(big);
    CloseGracefully(s);
}

TEST(RecvAll, ReadsUntilCountOrEndOfStream) {
    struct Case {
        const char* name;
        PeerScript script;
        int n;
        int result;
        std::string bytes;
    };
    // An early end of stream returns the count so far, a reset returns -1, and a count of zero or
    // less returns 0 without waiting for the silent peer. In "chunks joined" the 6 bytes are 2 + 2
    // + 2, so "gh" stays unread.
    const Case cases[] = {
        {"short then closed", {"", {{"abcd"}}, PeerScript::After::Close}, 10, 4, "abcd"},
        {"exact", {"", {{"abcdef"}}, PeerScript::After::Silent}, 6, 6, "abcdef"},
        {"chunks joined",
         {"", {{"ab"}, {"cd", 30ms}, {"efgh", 30ms}}, PeerScript::After::Silent},
         6,
         6,
         "abcdef"},
        {"nothing asked", PeerScript::Silent(), 0, 0, ""},
        {"negative count", PeerScript::Silent(), -3, 0, ""},
        {"closed at once", PeerScript::CloseAtOnce(), 5, 0, ""},
        {"reset", PeerScript::Reset(), 5, -1, ""},
    };
    for (const Case& c : cases) {
        ScriptedPeer peer(c.script);
        const SOCKET s = ConnectTo(peer.port());
        char buffer[16] = {};
        EXPECT_EQ(RecvAll(s, buffer, c.n, 0, 2), c.result) << c.name;
        // The length must not be negative, so a row that expects -1 compares an empty string.
        EXPECT_EQ(std::string(buffer, c.result > 0 ? c.result : 0), c.bytes) << c.name;
        CloseGracefully(s);
    }
}

TEST(RecvAll, SilentPeerTimesOut) {
    ScriptedPeer peer(PeerScript{"", {{"ab"}}, PeerScript::After::Silent});
    const SOCKET s = ConnectTo(peer.port());
    char buffer[4];
    // Two bytes did arrive, yet a timeout gives -1 and not 2; only the end of the stream returns a
    // partial count.
    EXPECT_EQ(RecvAll(s, buffer, 4, 0, 1), -1);
    EXPECT_EQ(errno, WSAETIMEDOUT);
    CloseGracefully(s);
}

TEST(SendAll, DeliversEveryByteOfALargeBuffer) {
    ScriptedPeer peer(PeerScript::Silent());
    const SOCKET s = ConnectTo(peer.port());
    std::string data(4 << 20, '\0');
    // Multiples of 7 taken modulo 256 pass through all 256 byte values before repeating (i = 37
    // gives 259, stored as 3), so a lost or misplaced piece shows up in the comparison.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    EXPECT_EQ(SendAll(s, data.data(), static_cast<int>(data.size()), 0),
              static_cast<int>(data.size()));
    CloseGracefully(s);
    EXPECT_EQ(peer.received(0), data);
}

TEST(SendAll, PeerThatHasGoneGivesFailureNotASignal) {
    ScriptedPeer peer(PeerScript::Reset());
    const SOCKET s = ConnectTo(peer.port());
    ASSERT_TRUE(peer.received(0).has_value());
    // The reset may still be on its way when the first send leaves; the next one sees it.
    const std::string data(64 << 10, 'x');
    int result = 0;
    // Writing to a reset connection raises SIGPIPE by default, which would end the test process;
    // the helper has to return -1 instead. The cap of 20 keeps the loop finite if no send ever
    // fails.
    for (int attempt = 0; attempt < 20 && result >= 0; ++attempt)
        result = SendAll(s, data.data(), static_cast<int>(data.size()), 0);
    EXPECT_EQ(result, -1);
    CloseGracefully(s);
}

TEST(CloseGracefully, TakesAtMost256WaitingBytesAndEndsTheSendingSide) {
    ScriptedPeer peer(PeerScript{"", {{std::string(1000, 'r')}}, PeerScript::After::Silent});
    const SOCKET s = ConnectTo(peer.port());
    int waiting = 0;
    // Waits up to 200 × 5 ms, about a second, for all 1000 bytes, because the count left after the
    // close is exact only if everything had arrived before it.
    for (int i = 0; i < 200 && waiting < 1000; ++i) {
        std::this_thread::sleep_for(5ms);
        ioctl(s, FIONREAD, &waiting);
    }
    ASSERT_EQ(waiting, 1000);
    // A second descriptor keeps the connection alive past the close to show what was left.
    const int witness = dup(s);
    CloseGracefully(s);
    EXPECT_FALSE(IsOpen(s));
    // The duplicate sees the same receive queue, so 1000 - 256 = 744 bytes must remain.
    ioctl(witness, FIONREAD, &waiting);
    EXPECT_EQ(waiting, 1000 - 256);
    // While the witness is open, closing the other descriptor alone would not end the stream; the
    // peer sees the end only if the sending side was shut down. The witness is therefore closed
    // last.
    EXPECT_TRUE(peer.received(0).has_value()) << "the peer never saw the end of the stream";
    close(witness);
}

TEST(CloseGracefully, IgnoresTheInvalidSocket) {
    // A system call on an invalid descriptor would set errno to EBADF, so a zero afterwards shows
    // that none was left to fail.
    errno = 0;
    CloseGracefully(INVALID_SOCKET);
    EXPECT_EQ(errno, 0);
}

} // namespace
