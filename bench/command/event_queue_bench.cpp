// Button events handed from one thread to another through EventQueue, beside a bounded
// std::deque under a mutex and two condition variables of the same capacity: the time per
// event with a producer and a consumer running flat out, and the round trip of one event that
// the other thread answers with an event of its own.
#include "bench/command/locked_deque.h"
#include "command/event_queue.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <thread>

namespace {

constexpr uint32_t kCapacity = 10; // the command worker's queue

// EventQueue in the peer's shape, so that both run through the same benchmark code.
class EventQueueRef {
public:
    explicit EventQueueRef(uint32_t capacity) : queue_(EventQueueCreate(capacity)) {}
    ~EventQueueRef() {
        if (queue_ == nullptr)
            return;
        EventQueueShutdown(queue_);
        EventQueueDestroy(queue_);
    }
    EventQueueRef(const EventQueueRef&) = delete;
    EventQueueRef& operator=(const EventQueueRef&) = delete;

    bool valid() const { return queue_ != nullptr; }
    void put(const ButtonEvent& event) { EventQueuePut(queue_, &event); }
    bool get(ButtonEvent& event) { return EventQueueGet(queue_, &event) == 0; }

private:
    EventQueue* queue_;
};

class LockedDequeRef : public bench::LockedDeque {
public:
    using LockedDeque::LockedDeque;
    bool valid() const { return true; }
};

// Each iteration puts one event; a consumer thread takes exactly as many as the run puts. The
// consumer checks that they leave in the order in which they went in.
template <typename Queue>
void hand_over(benchmark::State& state) {
    Queue queue(kCapacity);
    if (!queue.valid()) {
        state.SkipWithError("no queue");
        return;
    }
    const int64_t total = state.max_iterations;
    bool in_order = true;
    std::thread consumer([&] {
        ButtonEvent event{};
        for (int64_t i = 0; i < total; ++i)
            in_order &= queue.get(event) && event.uButtonId == static_cast<uint32_t>(i);
    });
    uint32_t next = 0;
    for (auto _ : state)
        queue.put(ButtonEvent{next++, kButtonReleased});
    consumer.join();
    if (!in_order)
        state.SkipWithError("events were lost or reordered");
}

// Each iteration puts one event and waits for the answer that an echo thread puts back.
template <typename Queue>
void ping_pong(benchmark::State& state) {
    Queue there(kCapacity);
    Queue back(kCapacity);
    if (!there.valid() || !back.valid()) {
        state.SkipWithError("no queue");
        return;
    }
    const int64_t total = state.max_iterations;
    std::thread echo([&] {
        ButtonEvent event{};
        for (int64_t i = 0; i < total && there.get(event); ++i)
            back.put(event);
    });
    bool answered = true;
    uint32_t next = 0;
    for (auto _ : state) {
        there.put(ButtonEvent{next, kButtonReleased});
        ButtonEvent answer{};
        answered &= back.get(answer) && answer.uButtonId == next++;
    }
    echo.join();
    if (!answered)
        state.SkipWithError("an answer was lost or wrong");
}

} // namespace

int main(int argc, char** argv) {
    // Real time: the work is split between two threads and the main one mostly waits.
    benchmark::RegisterBenchmark("hand_over/event_queue", hand_over<EventQueueRef>)->UseRealTime();
    benchmark::RegisterBenchmark("hand_over/locked_deque", hand_over<LockedDequeRef>)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ping_pong/event_queue", ping_pong<EventQueueRef>)->UseRealTime();
    benchmark::RegisterBenchmark("ping_pong/locked_deque", ping_pong<LockedDequeRef>)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
