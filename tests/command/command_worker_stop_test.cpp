#include "tests/command/started_worker.h"
#include "tests/command/test_owner.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/scripted_peer.h"

#include "platform/sys/semaphore.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using cmdtest::DvrAt;
using cmdtest::Settings;
using cmdtest::StartedWorker;
using cmdtest::TestOwner;
using cmdtest::WaitUntil;
using nalvtest::PeerScript;
using nalvtest::ScriptedPeer;

bool WorkerWaitsInGet(CommandWorker* worker) {
    EventQueue* queue = worker->pQueue;
    WaitForSingleObject(queue->hQueueLock, INFINITE);
    const bool waiting = queue->uWaitingConsumers == 1;
    ReleaseSemaphore(queue->hQueueLock, 1, nullptr);
    return waiting;
}

TEST(CommandWorkerStop, AnIdleWorkerEndsWithItsLine) {
    // At once: the thread may not even have begun, and the stop must still wait for it.
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "stop at once" : "stop while waiting for an event");
        TestOwner owner;
        auto* worker = new CommandWorker;
        testing::internal::CaptureStdout();
        ASSERT_EQ(CommandWorkerStart(worker, &owner), 0);
        if (!atOnce) {
            ASSERT_TRUE(WaitUntil([&] { return WorkerWaitsInGet(worker); }));
        }
        EXPECT_EQ(CommandWorkerStop(worker), 0);
        EXPECT_EQ(worker->iState.load(), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "NALVWEB thd will be finished\n");
        EXPECT_EQ(worker->pQueue, nullptr);
        EXPECT_EQ(CommandWorkerPost(worker, 5002, kButtonReleased), 0); // goes nowhere
        delete worker;
    }
}

TEST(CommandWorkerStop, CutsASilentRequestShortAndNeverSendsTheQueuedKeys) {
    ScriptedPeer dvr(PeerScript::Silent());
    TestOwner owner(DvrAt(dvr.port()));
    StartedWorker worker(owner);
    worker.Post(5002);
    worker.Post(5003);
    worker.Post(5004);
    ASSERT_TRUE(
        WaitUntil([&] { return dvr.received_so_far(0).find("\r\n\r\n") != std::string::npos; }));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(worker.Stop(), 0);
    // Left alone the request would wait 5 seconds for the reply that never comes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(dvr.connections(), 1u);
    EXPECT_TRUE(owner.Refreshes().empty()) << "a cancelled request is no sign of a moved DVR";
}

TEST(CommandWorkerStop, EndsAViewerCallTheWorkerWaitsFor) {
    ScriptedPeer dvr(PeerScript::Reply("HTTP/1.1 200 OK\r\n\r\n"));
    TestOwner owner(DvrAt(dvr.port()));
    owner.BlockViewerCalls();
    StartedWorker worker(owner);
    worker.Post(5042);
    worker.Post(5002);
    ASSERT_TRUE(WaitUntil([&] { return owner.InViewerCall(); }));

    EXPECT_EQ(worker.Stop(), 0);
    const auto calls = owner.ViewerCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].dispid, 17);
    EXPECT_FALSE(calls[0].result);
    EXPECT_EQ(dvr.connections(), 0u) << "no key may leave once the stop has begun";
    EXPECT_TRUE(owner.Refreshes().empty());
}

TEST(CommandWorkerStop, AThreadStuckInARefreshIsHandedItsRecord) {
    // Nothing listens on the port, so the key fails and the worker refreshes the address,
    // which here blocks like a name lookup that no stop can interrupt.
    TestOwner owner(DvrAt(nalvtest::UnusedLoopbackPort()));
    owner.BlockRefresh();

    auto* worker = new CommandWorker;
    ASSERT_EQ(CommandWorkerStart(worker, &owner), 0);
    worker->uStopPolls = 3;
    ASSERT_EQ(CommandWorkerPost(worker, 5002, kButtonReleased), 0);
    ASSERT_TRUE(WaitUntil([&] { return owner.InRefresh(); }));

    EXPECT_EQ(CommandWorkerStop(worker), 1);
    EXPECT_EQ(owner.Abandoned(), 1);
    EXPECT_EQ(owner.AbandonedEnded(), 0);

    // The worker now owns its record and queue; ASan reports them if it never frees them.
    owner.Release();
    ASSERT_TRUE(WaitUntil([&] { return owner.AbandonedEnded() == 1; }));
    EXPECT_NE(owner.AbandonedEndedOn(), std::this_thread::get_id());
    EXPECT_EQ(owner.Abandoned(), 1);
}

} // namespace
