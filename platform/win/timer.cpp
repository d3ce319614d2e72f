/*
 * Keeps the window timers in one table shared by all threads and guarded by the window system's
 * lock. SetTimer and KillTimer take that lock themselves, while the timer_table.h functions expect
 * it held. A timer belongs to a thread only through its window's queue, which is looked up at each
 * query, so a timer whose window is gone is passed over.
 */
#include "platform/win/timer.h"

#include "platform/win/thread_queue.h"
#include "platform/win/timer_table.h"

#include <algorithm>

namespace {

// The platform never runs a timer faster than this.
constexpr UINT kMinimumElapseMs = 10;

bool BelongsTo(const TimerRecord& t, ThreadQueue* queue) {
    WindowRecord* w = Lookup(t.hwnd);
    return w != nullptr && w->queue == queue;
}

} // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC procedure) {
    WindowSystem& ws = Ws();
    WsLock lock(ws.mutex);
    WindowRecord* w = Lookup(hwnd);
    if (w == nullptr || id == 0)
        return 0;
    const UINT elapse = std::max(elapseMs, kMinimumElapseMs);
    const Clock::time_point due = Clock::now() + std::chrono::milliseconds(elapse);
    auto found = std::find_if(ws.timers.begin(), ws.timers.end(),
                              [&](const TimerRecord& t) { return t.hwnd == hwnd && t.id == id; });
    // Restarting replaces the record in place, so a window and id pair has one entry and its
    // period counts from now.
    if (found != ws.timers.end())
        *found = TimerRecord{hwnd, id, elapse, procedure, due};
    else
        ws.timers.push_back(TimerRecord{hwnd, id, elapse, procedure, due});
    // A thread asleep in GetMessageA must learn of the new deadline.
    WakeQueue(w->queue);
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    WindowSystem& ws = Ws();
    WsLock lock(ws.mutex);
    const size_t removed = std::erase_if(
        ws.timers, [&](const TimerRecord& t) { return t.hwnd == hwnd && t.id == id; });
    return removed != 0 ? TRUE : FALSE;
}

TimerRecord* DueTimer(ThreadQueue* queue, Clock::time_point now) {
    TimerRecord* earliest = nullptr;
    for (TimerRecord& t : Ws().timers) {
        if (t.due <= now && (earliest == nullptr || t.due < earliest->due) && BelongsTo(t, queue))
            earliest = &t;
    }
    // Points into the shared table, so it must be used before the lock is let go; the deadline is
    // left unchanged.
    return earliest;
}

int NextTimerTimeoutMs(ThreadQueue* queue, Clock::time_point now) {
    bool any = false;
    Clock::time_point next{};
    for (const TimerRecord& t : Ws().timers) {
        if ((!any || t.due < next) && BelongsTo(t, queue)) {
            next = t.due;
            any = true;
        }
    }
    if (!any)
        return -1;
    if (next <= now)
        return 0;
    // Rounding up keeps a sleeper from waking early: 0.4 ms left gives 1, not 0.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count());
}

void RemoveTimers(HWND hwnd) {
    std::erase_if(Ws().timers, [hwnd](const TimerRecord& t) { return t.hwnd == hwnd; });
}
