/*
 * Implements the message queue of each thread and the sending of messages between threads, with
 * one lock over all shared state. Posted messages wait in the queue, while quit, paint and timer
 * messages are made up only when TakeMessage gets to them. A send to another thread puts a shared
 * SentMessage in that thread's queue and sleeps until HandleSent marks it done or the wait is
 * aborted. Window procedures, timer procedures and the hook run with the lock released, so state
 * has to be looked up again after them.
 */
#include "platform/win/message_queue.h"

#include "platform/win/display_backend.h"
#include "platform/win/invalidation.h"
#include "platform/win/raw_input.h"
#include "platform/win/thread_queue.h"
#include "platform/win/timer_table.h"
#include "platform/win/window_system.h"

#include <algorithm>
#include <cassert>

namespace {

// Stamps the current time and pointer position: those of posting for a posted message, of
// retrieval for WM_QUIT, WM_PAINT and WM_TIMER. Lock held, as the pointer is shared.
MSG MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{hwnd, message, wParam, lParam, GetTickCount(), Ws().pointer};
}

// Handles the oldest message another thread sent to this one. The lock is released while the
// window procedure runs.
void HandleSent(WsLock& lock, ThreadQueue* queue) {
    std::shared_ptr<SentMessage> sent = queue->sent.front();
    queue->sent.pop_front();
    // Set before the lock is released, so a sender that aborts meanwhile knows the message has
    // already left the queue.
    sent->started = true;
    WindowRecord* w = Lookup(sent->hwnd);
    WNDPROC proc = w != nullptr ? w->proc : nullptr;
    lock.unlock();
    const LRESULT result =
        proc != nullptr ? proc(sent->hwnd, sent->message, sent->wParam, sent->lParam) : 0;
    lock.lock();
    sent->result = result;
    sent->done = true;
    // The sender is read only now, because an aborted send clears it while the procedure runs.
    WakeQueue(sent->sender);
}

// The next message for the queue's thread in the platform's order, or false. Sent messages are
// handled on the way, input is turned into messages one event at a time.
bool TakeMessage(WsLock& lock, ThreadQueue* queue, MSG* msg, bool remove) {
    WindowSystem& ws = Ws();
    for (;;) {
        if (!queue->sent.empty()) {
            HandleSent(lock, queue);
            // The lock was released in between, so the search starts again from the top.
            continue;
        }
        if (!queue->posted.empty()) {
            *msg = queue->posted.front();
            if (remove)
                queue->posted.pop_front();
            return true;
        }
        if (queue == ws.displayQueue) {
            ws.backend->Poll(ws);
            // Input is converted only once the posted messages are gone, so a handler that moves
            // the focus affects the keys still waiting. Going round again picks up what the
            // conversion posted, or the next event if it posted nothing.
            if (!ws.raw.empty()) {
                ConvertRawInput();
                continue;
            }
        }
        // Quit is a flag and not a queued message, which is how it stays behind posted messages
        // and input that come in after PostQuitMessage.
        if (queue->quit) {
            *msg = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(queue->quitCode), 0);
            if (remove)
                queue->quit = false;
            return true;
        }
        // Nothing is taken off here even with remove set: WM_PAINT comes back for as long as
        // FindPaintTarget finds a window, and timers wait behind it.
        if (WindowRecord* w = FindPaintTarget(queue)) {
            *msg = MakeMsg(w->handle, WM_PAINT, 0, 0);
            return true;
        }
        const Clock::time_point now = Clock::now();
        if (TimerRecord* t = DueTimer(queue, now)) {
            *msg = MakeMsg(t->hwnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->procedure));
            // The next tick counts from now, so a thread that was busy gets one WM_TIMER, not
            // one for every period it missed.
            if (remove)
                t->due = now + std::chrono::milliseconds(t->elapseMs);
            return true;
        }
        return false;
    }
}

bool QueueFor(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool first) {
    WindowRecord* w = Lookup(hwnd);
    if (w == nullptr || w->queue == nullptr)
        return false;
    const MSG msg = MakeMsg(hwnd, message, wParam, lParam);
    if (first)
        w->queue->posted.push_front(msg);
    else
        w->queue->posted.push_back(msg);
    WakeQueue(w->queue);
    return true;
}

} // namespace

bool PostLocked(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return QueueFor(hwnd, message, wParam, lParam, false);
}

bool PostNextLocked(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return QueueFor(hwnd, message, wParam, lParam, true);
}

void DropMessagesFor(HWND hwnd, ThreadQueue* queue) {
    if (queue == nullptr)
        return;
    std::erase_if(queue->posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
    std::erase_if(queue->sent, [hwnd](const std::shared_ptr<SentMessage>& s) {
        if (s->hwnd != hwnd)
            return false;
        // Ends the sender's wait loop. A message already being handled has left this list and is
        // not touched.
        s->done = true;
        WakeQueue(s->sender);
        return true;
    });
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WsLock lock(Ws().mutex);
    if (hwnd == nullptr) {
        // No wake is needed, since the queue belongs to the thread that is running this call.
        CurrentQueue()->posted.push_back(MakeMsg(nullptr, message, wParam, lParam));
        return TRUE;
    }
    return PostLocked(hwnd, message, wParam, lParam) ? TRUE : FALSE;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageCancellable(hwnd, message, wParam, lParam, nullptr);
}

void SendCancelAbort(SendCancel* cancel) {
    WsLock lock(Ws().mutex);
    cancel->aborted = true;
    WakeQueue(static_cast<ThreadQueue*>(cancel->waiter));
}

BOOL SendCancelAborted(SendCancel* cancel) {
    WsLock lock(Ws().mutex);
    return cancel->aborted ? TRUE : FALSE;
}

LRESULT SendMessageCancellable(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                               SendCancel* cancel) {
    WsLock lock(Ws().mutex);
    // The lock is held from this check until the wait below, so an abort is either seen here or
    // finds the waiter registered and wakes it.
    if (cancel != nullptr && cancel->aborted)
        return 0;
    WindowRecord* w = Lookup(hwnd);
    if (w == nullptr || w->queue == nullptr)
        return 0;
    ThreadQueue* self = CurrentQueue();
    // A window of the calling thread is served by a direct call; cancel cannot cut that short.
    if (w->queue == self) {
        WNDPROC proc = w->proc;
        lock.unlock();
        return proc != nullptr ? proc(hwnd, message, wParam, lParam) : 0;
    }

    ThreadQueue* target = w->queue;
    auto sent = std::make_shared<SentMessage>(SentMessage{hwnd, message, wParam, lParam, self});
    target->sent.push_back(sent);
    WakeQueue(target);
    if (cancel != nullptr) {
        assert(cancel->waiter == nullptr && "one wait at a time per SendCancel");
        cancel->waiter = self;
    }
    // Waiting, the thread still handles what is sent to it: two threads sending to each other
    // must not wait for each other for ever.
    while (!sent->done && !(cancel != nullptr && cancel->aborted)) {
        if (!self->sent.empty()) {
            HandleSent(lock, self);
            continue;
        }
        // The wait can end for other reasons, such as a post to this queue, so the loop tests its
        // conditions again.
        self->wake.wait(lock);
    }
    if (cancel != nullptr)
        cancel->waiter = nullptr;
    // A finished message keeps its result even if an abort came at the same time.
    if (sent->done)
        return sent->result;
    // Aborted. A message not started is withdrawn; one being handled finishes without us.
    sent->sender = nullptr;
    // Once started, the message has been popped by HandleSent, whose own shared pointer keeps it
    // alive until the procedure returns.
    if (!sent->started)
        std::erase(target->sent, sent);
    return 0;
}

BOOL GetMessageA(MSG* msg, HWND, UINT, UINT) {
    WindowSystem& ws = Ws();
    WsLock lock(ws.mutex);
    ThreadQueue* queue = CurrentQueue();
    while (!TakeMessage(lock, queue, msg, true)) {
        // A negative timeout means no timer is running, and the thread sleeps until it is woken.
        const int timeoutMs = NextTimerTimeoutMs(queue, Clock::now());
        if (queue == ws.displayQueue) {
            // The display thread presents before it sleeps, so finished drawing does not wait for
            // the next message.
            ws.backend->Present(ws);
            if (ws.backend->Wait(lock, timeoutMs))
                continue;
        }
        if (timeoutMs < 0)
            queue->wake.wait(lock);
        else
            queue->wake.wait_for(lock, std::chrono::milliseconds(timeoutMs));
    }
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageA(MSG* msg, HWND, UINT, UINT, UINT removeFlags) {
    WindowSystem& ws = Ws();
    WsLock lock(ws.mutex);
    ThreadQueue* queue = CurrentQueue();
    if (TakeMessage(lock, queue, msg, (removeFlags & PM_REMOVE) != 0))
        return TRUE;
    // A loop that polls with PeekMessageA may never sleep in GetMessageA, so an empty queue
    // presents here too.
    if (queue == ws.displayQueue)
        ws.backend->Present(ws);
    return FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (msg == nullptr)
        return 0;
    WindowSystem& ws = Ws();
    PreTranslateHook hook;
    {
        WsLock lock(ws.mutex);
        hook = ws.preTranslate;
    }
    if (hook != nullptr) {
        // The hook gets a copy, so its changes do not reach the window procedure.
        MSG offered = *msg;
        if (hook(&offered))
            return 0;
    }
    // Handled before the window lookup, so a timer procedure is called even without a window.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    WNDPROC proc;
    {
        WsLock lock(ws.mutex);
        WindowRecord* w = Lookup(msg->hwnd);
        if (w == nullptr || w->queue != CurrentQueueIfAny())
            return 0;
        proc = w->proc;
    }
    return proc != nullptr ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

void PostQuitMessage(int exitCode) {
    WsLock lock(Ws().mutex);
    ThreadQueue* queue = CurrentQueue();
    queue->quit = true;
    queue->quitCode = exitCode;
}

void SetPreTranslateHook(PreTranslateHook hook) {
    WsLock lock(Ws().mutex);
    Ws().preTranslate = hook;
}

DWORD GetTickCount() {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch());
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days. Unsigned
    // subtraction still gives the time between two ticks: 0x10 - 0xFFFFFFF0 is 0x20, or 32 ms.
    return static_cast<DWORD>(ms.count());
}
