#include "command/command_worker.h"

#include "command/key_code_table.h"
#include "command/key_trace_record.h"
#include "command/worker_hand_over.h"
#include "platform/sys/thread.h"

#include <cassert>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kKeyControlPath = "/cgi-bin/admin/k7tzkeyctrl.cgi?KeyValue";
constexpr size_t kPathSize = 256;
constexpr DWORD kStopPollMs = 10;

int SendKey(CommandWorker* worker, const ConnectionSettings& settings, const char* path,
            HttpFailure* failure) {
    const char* proxy = settings.strIpAddrProxy.empty() ? nullptr : settings.strIpAddrProxy.c_str();
    return HttpGetEx(path, settings.strIpAddr.c_str(), settings.iHttpPort,
                     settings.strUserID.c_str(), settings.strUserPWD.c_str(),
                     worker->pControl->GetReplyBuffer(), kReplyBufferSize, proxy,
                     settings.iHttpPortProxy, &worker->cancel, failure);
}

// The same exchange, timed, and described to the trace once it has ended.
int SendKeyTraced(CommandWorker* worker, const KeyCode* key, const ConnectionSettings& settings,
                  const char* path) {
    HttpFailure failure;
    const auto start = std::chrono::steady_clock::now();
    const int result = SendKey(worker, settings, path, &failure);
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    worker->pTrace->OnKeyTraced(
        KeyTraceExchange(key, settings, result, worker->pControl->GetReplyBuffer(), failure,
                         HttpCancelIsSet(&worker->cancel) != 0, elapsed.count()));
    return result;
}

// A key that the settings hold back; buttons without a key are no key event to tell of.
void TraceNotSent(CommandWorker* worker, uint32_t buttonId, const ConnectionSettings& settings) {
    const KeyCode* key = KeyCodeFind(buttonId);
    if (key != nullptr && key->iKeyValue != kNoKeyValue)
        worker->pTrace->OnKeyTraced(KeyTraceNotSent(key, KeyHeldBackBy(settings)));
}

} // namespace

int32_t CommandWorkerStart(CommandWorker* worker, CommandWorkerOwner* control) {
    assert(worker != nullptr && control != nullptr);
    worker->hThread = nullptr;
    worker->iState.store(-1, std::memory_order_relaxed);
    worker->pQueue = EventQueueCreate(kCommandQueueCapacity);
    if (worker->pQueue == nullptr)
        return -1;
    worker->pControl = control;
    worker->pTrace = control->GetKeyTrace();
    HttpCancelReset(&worker->cancel);
    worker->uStopPolls = kCommandStopPolls;
    worker->bEnded = false;
    worker->bAbandoned = false;
    worker->hThread = CreateThread(nullptr, 0, CommandWorkerRun, worker, 0, nullptr);
    if (worker->hThread == nullptr) {
        EventQueueShutdown(worker->pQueue);
        EventQueueDestroy(worker->pQueue);
        worker->pQueue = nullptr;
        return -1;
    }
    return 0;
}

int32_t CommandWorkerStop(CommandWorker* worker) {
    if (worker == nullptr || worker->hThread == nullptr)
        return 0;
    HANDLE thread = worker->hThread;
    EventQueueShutdown(worker->pQueue);
    HttpCancelAbort(&worker->cancel);
    worker->pControl->CancelViewerCall();

    // The thread handle is signalled only after the thread function has returned, so the -1
    // that start wrote before the thread began cannot be taken for its end.
    bool ended = false;
    for (uint32_t poll = 0; poll < worker->uStopPolls && !ended; ++poll)
        ended = WaitForSingleObject(thread, kStopPollMs) == WAIT_OBJECT_0;
    if (!ended) {
        // A name lookup inside RefreshServerAddress cannot be interrupted. Nothing the thread
        // may still use is freed under it: it releases the record and the queue itself.
        if (HandOverToThread(worker)) {
            CloseHandle(thread);
            return 1;
        }
        // It is past its last use of the record and only has to return.
        WaitForSingleObject(thread, INFINITE);
    }
    CloseHandle(thread);
    worker->hThread = nullptr;
    EventQueueDestroy(worker->pQueue);
    worker->pQueue = nullptr;
    return 0;
}

int32_t CommandWorkerPost(CommandWorker* worker, uint32_t buttonId, int32_t kind) {
    if (worker == nullptr || worker->pQueue == nullptr)
        return 0;
    // The owner's thread is the only producer, so the queue can only become less full after
    // this check and the put below waits at most for a get to hand its slot back.
    if (EventQueueIsFull(worker->pQueue)) {
        if (worker->pTrace != nullptr && kind == kButtonReleased) {
            const KeyCode* key = KeyCodeFind(buttonId);
            if (key != nullptr && key->iKeyValue != kNoKeyValue)
                worker->pTrace->OnKeyTraced(KeyTraceDropped(key, kCommandQueueCapacity));
        }
        return -1;
    }
    const ButtonEvent event{buttonId, kind};
    EventQueuePut(worker->pQueue, &event);
    return 0;
}

DWORD CommandWorkerRun(LPVOID parameter) {
    auto* worker = static_cast<CommandWorker*>(parameter);
    worker->iState.store(1, std::memory_order_relaxed);
    ButtonEvent event;
    while (EventQueueGet(worker->pQueue, &event) == 0) {
        if (event.iKind == kButtonReleased)
            OnButtonReleased(worker, event.uButtonId);
    }
    std::fputs("NALVWEB thd will be finished\n", stdout);
    std::fflush(stdout);
    FinishWorkerThread(worker);
    return 0;
}

int32_t OnButtonReleased(CommandWorker* worker, uint32_t buttonId) {
    CommandWorkerOwner* owner = worker->pControl;
    const ConnectionSettings settings = owner->GetSettings();
    if (settings.iSvrID < 0 || settings.iHttpPort < 0 || settings.iHttpPortProxy < 0 ||
        settings.strIpAddr.empty() || settings.strUserID.empty() || settings.strUserPWD.empty()) {
        if (worker->pTrace != nullptr)
            TraceNotSent(worker, buttonId, settings);
        return 0;
    }

    const KeyCode* key = KeyCodeFind(buttonId);
    if (key == nullptr || key->iKeyValue == kNoKeyValue)
        return 0;
    // The viewer has to have switched its layout before the DVR acts on the key; a call that
    // failed does not hold the key back.
    if (key->lViewerMethod != kNoViewerMethod)
        owner->CallViewerMethod(key->lViewerMethod);

    char path[kPathSize] = {};
    std::snprintf(path, sizeof(path), "%s=0x%02x", kKeyControlPath,
                  static_cast<unsigned>(key->iKeyValue));
    const int result = worker->pTrace == nullptr ? SendKey(worker, settings, path, nullptr)
                                                 : SendKeyTraced(worker, key, settings, path);
    if (result > 0)
        return 1;
    // A request cut short by a stop says nothing about the DVR's address.
    if (HttpCancelIsSet(&worker->cancel) == 0)
        owner->RefreshServerAddress();
    return -1;
}
