#include "platform/win/thread_queue.h"

#include "platform/sys/thread.h"
#include "platform/win/display_backend.h"
#include "platform/win/window_system.h"

#include <algorithm>

namespace {

// When its thread ends, the queue's windows can no longer take messages: senders waiting on
// them are released and posts to them fail from then on.
void EndQueue(ThreadQueue* queue) {
    WindowSystem& ws = Ws();
    WsLock lock(ws.mutex);
    for (WindowRecord* w : AllWindows()) {
        if (w->queue != queue)
            continue;
        w->queue = nullptr;
        std::erase_if(ws.timers, [w](const TimerRecord& t) { return t.hwnd == w->handle; });
    }
    for (auto& sent : queue->sent) {
        sent->done = true;
        WakeQueue(sent->sender);
    }
    if (ws.displayQueue == queue)
        ws.displayQueue = nullptr;
    delete queue;
}

struct QueueHolder {
    ThreadQueue* queue = nullptr;
    ~QueueHolder() {
        if (queue != nullptr)
            EndQueue(queue);
    }
};

thread_local QueueHolder holder;

} // namespace

ThreadQueue* CurrentQueue() {
    if (holder.queue == nullptr) {
        holder.queue = new ThreadQueue;
        holder.queue->threadId = GetCurrentThreadId();
    }
    return holder.queue;
}

ThreadQueue* CurrentQueueIfAny() {
    return holder.queue;
}

void WakeQueue(ThreadQueue* queue) {
    // A thread running this code is not asleep.
    if (queue == nullptr || queue == holder.queue)
        return;
    queue->wake.notify_all();
    WindowSystem& ws = Ws();
    if (queue == ws.displayQueue && ws.backend)
        ws.backend->Wake();
}
