// The command worker: one thread per control that takes button events out of its queue and
// turns every released key into one HTTP key request to the DVR.
#pragma once

#include "command/command_worker_owner.h"
#include "command/event_queue.h"
#include "net/http_cancel.h"
#include "platform/sys/types.h"

#include <atomic>
#include <mutex>

constexpr uint32_t kCommandQueueCapacity = 10;
constexpr uint32_t kCommandStopPolls = 1000; // of 10 ms each

// The worker record. The owner allocates it with new and frees it with delete after a
// CommandWorkerStop that returned 0; after one that returned 1 the worker thread frees it.
struct CommandWorker {
    HANDLE hThread;
    std::atomic<int32_t> iState; // 1 while the thread runs; -1 before it began and after it ended
    EventQueue* pQueue;
    CommandWorkerOwner* pControl;
    KeyTraceSink* pTrace; // the owner's, asked for once at start; null when tracing is off
    HttpCancel cancel;    // lets a stop cut the request in progress short
    uint32_t uStopPolls;  // how many 10-ms polls a stop waits; start sets kCommandStopPolls
    // Orders a stop that gives up waiting against the thread's end, so that exactly one of the
    // two releases the record and the queue.
    std::mutex handOverLock;
    bool bEnded;     // the thread is past its last use of the queue and the owner
    bool bAbandoned; // a stop gave up: the thread releases the record and the queue at its end
};

// 0: the queue is made and the thread runs; -1: no queue or no thread (nothing is left to
// release but the record itself).
int32_t CommandWorkerStart(CommandWorker* worker, CommandWorkerOwner* control);

// Shuts the queue down, cuts a request or viewer call in progress short and waits for the
// thread: 0 once it has ended (queued events are discarded; the owner frees the record);
// 1 when it still runs after uStopPolls polls: the owner was told through OnWorkerAbandoned and
// the thread frees the record when it ends. A null worker gives 0.
int32_t CommandWorkerStop(CommandWorker* worker);

// Queues the event without waiting for the worker: -1 when the queue is full (the event is
// dropped), else 0, also when the queue is shut down and the event went nowhere. Called only
// from the owner's thread, the queue's sole producer.
int32_t CommandWorkerPost(CommandWorker* worker, uint32_t buttonId, int32_t kind);

// The thread's entry; parameter is the worker record. Exit code 0.
DWORD CommandWorkerRun(LPVOID parameter);

// Sends the key of a released button: 1 when the DVR answered, 0 when nothing was to be sent
// (incomplete settings, or a button without a key), -1 when the request failed.
int32_t OnButtonReleased(CommandWorker* worker, uint32_t buttonId);
