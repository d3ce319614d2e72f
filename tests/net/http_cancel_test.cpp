#include "net/http_cancel.h"

#include "tests/support/full_backlog_peer.h"
#include "tests/support/scripted_peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using nalvtest::FullBacklogPeer;
using nalvtest::PeerScript;
using nalvtest::ScriptedPeer;
using Clock = std::chrono::steady_clock;

constexpr char kReply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

std::future<int> StartGet(int port, HttpCancel* cancel, char* buffer) {
    return std::async(std::launch::async, [=] {
        return HttpGetEx("/k", "127.0.0.1", port, "admin", "1234", buffer, 2048, nullptr, 0,
                         cancel);
    });
}

bool SocketRegistered(HttpCancel* cancel) {
    std::lock_guard<std::mutex> hold(cancel->lock);
    return cancel->socket != INVALID_SOCKET;
}

template <typename Ready>
bool WaitUntil(Ready ready) {
    for (int i = 0; i < 500; ++i) {
        if (ready())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

// Aborts and returns how long the request went on after the abort.
Clock::duration AbortAndWait(HttpCancel* cancel, std::future<int>& request, int* result) {
    const auto start = Clock::now();
    HttpCancelAbort(cancel);
    *result = request.get();
    return Clock::now() - start;
}

TEST(HttpCancel, AbortEndsAReadFromASilentPeer) {
    // The peer takes the request and then never answers.
    ScriptedPeer peer(PeerScript{"\r\n\r\n", {}, PeerScript::After::Silent});
    HttpCancel cancel;
    HttpCancelReset(&cancel);
    char buffer[2048];
    auto request = StartGet(peer.port(), &cancel, buffer);
    ASSERT_TRUE(
        WaitUntil([&] { return peer.received_so_far(0).find("\r\n\r\n") != std::string::npos; }));
    int result = 0;
    EXPECT_LT(AbortAndWait(&cancel, request, &result), 1s);
    EXPECT_EQ(result, -2);
    EXPECT_FALSE(SocketRegistered(&cancel));
}

TEST(HttpCancel, AbortEndsAConnectThatIsNeverAccepted) {
    FullBacklogPeer peer;
    ASSERT_TRUE(peer.full());
    HttpCancel cancel;
    HttpCancelReset(&cancel);
    char buffer[2048];
    testing::internal::CaptureStdout();
    auto request = StartGet(peer.port(), &cancel, buffer);
    ASSERT_TRUE(WaitUntil([&] { return SocketRegistered(&cancel); }));
    std::this_thread::sleep_for(50ms); // let the connect reach its wait
    int result = 0;
    EXPECT_LT(AbortAndWait(&cancel, request, &result), 1s);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, -2);
    EXPECT_FALSE(SocketRegistered(&cancel));
}

TEST(HttpCancel, AbortInsideTheBodyIsNotASuccess) {
    // The body stops short of its announced length; without the abort the read would wait.
    ScriptedPeer peer(PeerScript{"\r\n\r\n",
                                 {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"}},
                                 PeerScript::After::Silent});
    HttpCancel cancel;
    HttpCancelReset(&cancel);
    char buffer[2048];
    auto request = StartGet(peer.port(), &cancel, buffer);
    ASSERT_TRUE(WaitUntil([&] { return peer.received_so_far(0).size() > 0; }));
    std::this_thread::sleep_for(100ms);
    int result = 0;
    EXPECT_LT(AbortAndWait(&cancel, request, &result), 1s);
    EXPECT_EQ(result, -2);
}

TEST(HttpCancel, CancelledSlotFailsAtOnceWithoutConnecting) {
    ScriptedPeer peer(PeerScript::Reply(kReply));
    HttpCancel cancel;
    HttpCancelReset(&cancel);
    HttpCancelAbort(&cancel);
    char buffer[2048];
    EXPECT_EQ(HttpGetEx("/k", "127.0.0.1", peer.port(), "", "", buffer, sizeof buffer, nullptr, 0,
                        &cancel),
              -2);
    EXPECT_EQ(peer.connections(), 0u);

    // A reset slot serves the next request, and lets go of its socket afterwards.
    HttpCancelReset(&cancel);
    EXPECT_EQ(HttpGetEx("/k", "127.0.0.1", peer.port(), "", "", buffer, sizeof buffer, nullptr, 0,
                        &cancel),
              static_cast<int>(sizeof kReply - 1));
    EXPECT_FALSE(SocketRegistered(&cancel));
}

TEST(HttpCancel, AbortsAtAnyMomentGiveAResultCode) {
    // Aborts land anywhere from before the socket exists to after it is closed; each request
    // ends as a whole reply or as -2, and the sanitizers watch the slot's locking.
    ScriptedPeer peer(PeerScript::Reply(kReply));
    for (int round = 0; round < 40; ++round) {
        HttpCancel cancel;
        HttpCancelReset(&cancel);
        char buffer[2048];
        auto request = StartGet(peer.port(), &cancel, buffer);
        std::this_thread::sleep_for(std::chrono::microseconds(round * 25));
        HttpCancelAbort(&cancel);
        const int result = request.get();
        EXPECT_TRUE(result == -2 || result == static_cast<int>(sizeof kReply - 1)) << result;
    }
}

} // namespace
