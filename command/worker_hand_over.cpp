/*
 * Settles who frees a worker's record, queue and reply buffer when a stop and the worker's thread
 * may finish in either order. bEnded and bAbandoned are set under one lock, so whichever side
 * comes second sees the other's mark.
 */
#include "command/worker_hand_over.h"

#include "command/command_worker.h"

bool HandOverToThread(CommandWorker* worker) {
    std::lock_guard<std::mutex> hold(worker->handOverLock);
    if (worker->bEnded)
        return false;
    worker->bAbandoned = true;
    // Told before the lock is released, so it always comes before OnAbandonedWorkerEnded.
    worker->pControl->OnWorkerAbandoned();
    return true;
}

void FinishWorkerThread(CommandWorker* worker) {
    bool abandoned;
    {
        std::lock_guard<std::mutex> hold(worker->handOverLock);
        worker->bEnded = true;
        abandoned = worker->bAbandoned;
    }
    if (!abandoned) {
        // The last touch of the record on this path; the release order makes the thread's earlier
        // writes visible to whoever acquires this value.
        worker->iState.store(-1, std::memory_order_release);
        return;
    }
    // Read out now, because the record is deleted before the owner is told.
    CommandWorkerOwner* owner = worker->pControl;
    EventQueueDestroy(worker->pQueue);
    delete worker;
    owner->OnAbandonedWorkerEnded();
}

void AbandonedWorkers::Adopt(char* replyBuffer) {
    std::lock_guard<std::mutex> hold(lock);
    ++nRunning;
    if (replyBuffer != nullptr)
        replyBuffers.push_back(replyBuffer);
}

bool AbandonedWorkers::DeferOwnerDeletion() {
    std::lock_guard<std::mutex> hold(lock);
    if (nRunning == 0)
        return false;
    bDeleteOwner = true;
    return true;
}

bool AbandonedWorkers::End() {
    std::vector<char*> buffers;
    bool bDelete = false;
    {
        std::lock_guard<std::mutex> hold(lock);
        if (--nRunning == 0) {
            buffers.swap(replyBuffers);
            bDelete = bDeleteOwner;
        }
    }
    // Works on locals only: once the count is 0 and the lock released, DeferOwnerDeletion returns
    // false and the owner, with this object in it, may go.
    for (char* buffer : buffers)
        delete[] buffer;
    return bDelete;
}
