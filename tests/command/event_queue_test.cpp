/*
 * Checks the bounded queue that hands button events from one thread to another. A put returns the
 * number of events then queued and a get returns 0; each waits while the queue is full or empty,
 * and both give -1 after shutdown. Shutdown wakes the waiting calls and returns how many there
 * were, and the tests run it before destroying a queue. Tests of waiting start a thread, let
 * AwaitWaiters confirm that it is blocked, and then act from the main thread.
 */
#include "command/event_queue.h"

#include "platform/sys/semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

ButtonEvent Event(uint32_t id, int32_t kind = kButtonReleased) {
    return ButtonEvent{id, kind};
}

// Waits until count puts and gets have announced themselves in the queue, read under the
// queue's own lock so that the test does not race with them.
void AwaitWaiters(EventQueue* queue, uint32_t count) {
    for (;;) {
        WaitForSingleObject(queue->hQueueLock, INFINITE);
        const uint32_t waiting = queue->uWaitingConsumers + queue->uWaitingProducers;
        // The lock is given back before returning or sleeping; otherwise the threads being awaited
        // could not enter the queue to announce themselves.
        ReleaseSemaphore(queue->hQueueLock, 1, nullptr);
        if (waiting >= count)
            return;
        std::this_thread::sleep_for(1ms);
    }
}

struct QueueFixture : ::testing::Test {
    void TearDown() override {
        // The queue is null if its creation failed. A test may already have shut it down, in which
        // case the second shutdown finds no waiters and returns at once.
        if (queue != nullptr) {
            EventQueueShutdown(queue);
            EventQueueDestroy(queue);
        }
    }
    // Needs an empty queue, since it expects the counts 1 to n, and n of at most 10, since a
    // further put would block the test's own thread.
    void Fill(uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) {
            const ButtonEvent e = Event(5000 + i);
            ASSERT_EQ(EventQueuePut(queue, &e), static_cast<int32_t>(i + 1));
        }
    }
    EventQueue* queue = EventQueueCreate(10);
};

TEST(EventQueueCreate, AcceptsOnlyCapacitiesTheSemaphoresCanCount) {
    struct Case {
        uint32_t capacity;
        bool made;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{128, true}, Case{129, false}}) {
        EventQueue* queue = EventQueueCreate(c.capacity);
        EXPECT_EQ(queue != nullptr, c.made) << c.capacity;
        if (queue != nullptr) {
            EventQueueShutdown(queue);
            EventQueueDestroy(queue);
        }
    }
}

TEST_F(QueueFixture, TenPutsCountUpToFullAndTheEleventhWaitsForAGet) {
    ASSERT_NE(queue, nullptr);
    EXPECT_FALSE(EventQueueIsFull(queue));
    Fill(10);
    EXPECT_TRUE(EventQueueIsFull(queue));

    // 0 marks "not returned yet": a put yields a count from 1 up, or -1.
    std::atomic<int32_t> eleventh{0};
    std::thread producer([&] {
        const ButtonEvent e = Event(5066);
        eleventh = EventQueuePut(queue, &e);
    });
    AwaitWaiters(queue, 1);
    // The put has announced its wait; the pause gives one that wrongly goes on time to store its
    // result.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(eleventh.load(), 0) << "the put did not wait on a full queue";

    ButtonEvent out{};
    ASSERT_EQ(EventQueueGet(queue, &out), 0);
    EXPECT_EQ(out.uButtonId, 5000u);
    producer.join();
    // The get left nine events, and the released put brings the count back to ten.
    EXPECT_EQ(eleventh.load(), 10);
}

TEST_F(QueueFixture, EventsLeaveInOrderOverManyFillAndEmptyCycles) {
    // Alternating fills of different depths make the nodes cycle through the free list in
    // every order; the ids and kinds must still come out as they went in.
    uint32_t next = 0, expected = 0;
    for (int cycle = 0; cycle < 200; ++cycle) {
        const uint32_t depth = 1 + (cycle * 7) % 10;
        for (uint32_t i = 0; i < depth; ++i, ++next) {
            const ButtonEvent e = Event(next, static_cast<int32_t>(next % 3));
            ASSERT_EQ(EventQueuePut(queue, &e), static_cast<int32_t>(i + 1));
        }
        // Each third cycle drains fully here; the others take half plus one, and the loop below
        // takes the rest. With depth 8 that is 5, then 3. The sum never exceeds the depth, so no
        // get blocks, and each cycle starts empty, as the put counts above require.
        const uint32_t drain = (cycle % 3 == 0) ? depth : depth / 2 + 1;
        for (uint32_t i = 0; i < drain; ++i, ++expected) {
            ButtonEvent out{};
            ASSERT_EQ(EventQueueGet(queue, &out), 0);
            ASSERT_EQ(out.uButtonId, expected);
            ASSERT_EQ(out.iKind, static_cast<int32_t>(expected % 3));
        }
        while (expected < next) {
            ButtonEvent out{};
            ASSERT_EQ(EventQueueGet(queue, &out), 0);
            ASSERT_EQ(out.uButtonId, expected++);
        }
    }
}

TEST(EventQueueThreads, AProducerAndAConsumerKeepTheOrderThroughAFullQueue) {
    EventQueue* queue = EventQueueCreate(3);
    constexpr uint32_t kEvents = 20000;
    std::thread producer([&] {
        for (uint32_t i = 0; i < kEvents; ++i) {
            const ButtonEvent e = Event(i);
            // The consumer runs alongside, so the exact count is unpredictable; at least 1 means
            // that the event was accepted.
            ASSERT_GE(EventQueuePut(queue, &e), 1);
        }
    });
    for (uint32_t i = 0; i < kEvents; ++i) {
        ButtonEvent out{};
        ASSERT_EQ(EventQueueGet(queue, &out), 0);
        ASSERT_EQ(out.uButtonId, i);
    }
    producer.join();
    EXPECT_EQ(EventQueueShutdown(queue), 0);
    EventQueueDestroy(queue);
}

TEST_F(QueueFixture, AGetOnAnEmptyQueueWaitsForAPut) {
    std::atomic<int32_t> result{1};
    ButtonEvent out{};
    std::thread consumer([&] { result = EventQueueGet(queue, &out); });
    AwaitWaiters(queue, 1);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(result.load(), 1) << "the get did not wait on an empty queue";
    const ButtonEvent e = Event(5002);
    EXPECT_EQ(EventQueuePut(queue, &e), 1);
    // The join comes before out is read, because the consumer thread writes it without a lock.
    consumer.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(out.uButtonId, 5002u);
}

TEST_F(QueueFixture, ShutdownWithoutWaitersReturnsZeroAndEveryLaterCallFails) {
    Fill(3);
    EXPECT_EQ(EventQueueShutdown(queue), 0);
    // The sevens show whether the failing get touches its output.
    ButtonEvent out{7, 7};
    EXPECT_EQ(EventQueueGet(queue, &out), -1);
    EXPECT_EQ(out.uButtonId, 7u) << "a shut-down queue delivered a queued event";
    const ButtonEvent e = Event(5001);
    EXPECT_EQ(EventQueuePut(queue, &e), -1);
    EXPECT_EQ(EventQueueShutdown(queue), 0);
    // TearDown destroys the queue with its three events still inside.
}

TEST_F(QueueFixture, ShutdownReleasesAWaitingGet) {
    std::atomic<int32_t> result{1};
    std::thread consumer([&] {
        ButtonEvent out{};
        result = EventQueueGet(queue, &out);
    });
    AwaitWaiters(queue, 1);
    EXPECT_EQ(EventQueueShutdown(queue), 1);
    consumer.join();
    EXPECT_EQ(result.load(), -1);
    EXPECT_EQ(EventQueueShutdown(queue), 0) << "a second shutdown must not wait again";
}

TEST_F(QueueFixture, ShutdownReleasesEveryWaitingPut) {
    Fill(10);
    std::vector<std::thread> producers;
    std::atomic<int> failed{0};
    for (int i = 0; i < 3; ++i)
        producers.emplace_back([&] {
            const ButtonEvent e = Event(5066);
            if (EventQueuePut(queue, &e) == -1)
                ++failed;
        });
    AwaitWaiters(queue, 3);
    // No get makes room, so the three puts can end through the shutdown alone, and its result
    // counts them.
    EXPECT_EQ(EventQueueShutdown(queue), 3);
    for (auto& t : producers)
        t.join();
    EXPECT_EQ(failed.load(), 3);
}

TEST_F(QueueFixture, ShutdownReleasesSeveralWaitingGets) {
    std::vector<std::thread> consumers;
    std::atomic<int> failed{0};
    for (int i = 0; i < 4; ++i)
        consumers.emplace_back([&] {
            ButtonEvent out{};
            if (EventQueueGet(queue, &out) == -1)
                ++failed;
        });
    // All four must be waiting first; a get that arrived after the shutdown would fail too but
    // would be absent from its count.
    AwaitWaiters(queue, 4);
    EXPECT_EQ(EventQueueShutdown(queue), 4);
    for (auto& t : consumers)
        t.join();
    EXPECT_EQ(failed.load(), 4);
}

} // namespace
