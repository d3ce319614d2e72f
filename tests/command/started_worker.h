// A command worker started for one test against a TestOwner and stopped when it goes out of
// scope; a worker that a stop handed to its thread is left for the thread to free.
#pragma once

#include "command/command_worker.h"
#include "tests/command/test_owner.h"

#include <gtest/gtest.h>

namespace cmdtest {

class StartedWorker {
public:
    explicit StartedWorker(TestOwner& owner) : m_owner(owner), m_worker(new CommandWorker) {
        EXPECT_EQ(CommandWorkerStart(m_worker, &owner), 0);
    }
    ~StartedWorker() {
        if (m_worker != nullptr && CommandWorkerStop(m_worker) == 0)
            delete m_worker;
    }
    StartedWorker(const StartedWorker&) = delete;
    StartedWorker& operator=(const StartedWorker&) = delete;

    CommandWorker* get() { return m_worker; }

    // Stops now; the record is freed here or, after a hand-over, by the thread.
    int32_t Stop() {
        const int32_t result = CommandWorkerStop(m_worker);
        if (result == 0)
            delete m_worker;
        m_worker = nullptr;
        return result;
    }

    // One post as the control makes it: its result, and the event counted when it was taken.
    int32_t TryPost(uint32_t id, int32_t kind) {
        const int32_t result = CommandWorkerPost(m_worker, id, kind);
        if (result == 0 && kind == kButtonReleased)
            ++m_releases;
        return result;
    }

    // Posts like a patient user: while the queue is full it tries again.
    void Post(uint32_t id, int32_t kind = kButtonReleased) {
        EXPECT_TRUE(WaitUntil([&] { return CommandWorkerPost(m_worker, id, kind) == 0; }))
            << "the queue stayed full";
        if (kind == kButtonReleased)
            ++m_releases;
    }
    void Click(uint32_t id) {
        Post(id, kButtonPressed);
        Post(id, kButtonReleased);
    }

    // Releases a button without a key and waits until the worker has taken its snapshot of
    // the settings: every event posted before it has then been handled completely.
    void Fence() {
        Post(5008);
        EXPECT_TRUE(WaitUntil([&] { return m_owner.Snapshots() >= m_releases; }));
    }

private:
    TestOwner& m_owner;
    CommandWorker* m_worker;
    size_t m_releases = 0; // every released event takes one snapshot
};

} // namespace cmdtest
