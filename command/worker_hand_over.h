// Handing a command worker over to its own thread, when a stop gives up waiting for it (a name
// lookup cannot be interrupted). Both sides of the protocol live here: the worker's, which
// decides under the record's lock whether the stop or the thread releases the record and the
// queue, and the owner's, which keeps the owner and the reply buffers alive for the threads
// still running and carries out a deletion of the owner asked for meanwhile.
#pragma once

#include <mutex>
#include <vector>

struct CommandWorker;

// The worker's side. True when the record now belongs to the still running thread (the owner
// has been told through OnWorkerAbandoned); false when the thread reached its end meanwhile and
// the stop may release everything itself.
bool HandOverToThread(CommandWorker* worker);

// The worker thread's last act. Without a hand-over it only marks the end; after one it
// releases what the stop had to leave behind, and tells the owner last
// (OnAbandonedWorkerEnded).
void FinishWorkerThread(CommandWorker* worker);

// The owner's side: the bookkeeping behind its OnWorkerAbandoned and OnAbandonedWorkerEnded.
class AbandonedWorkers {
public:
    AbandonedWorkers() = default;
    AbandonedWorkers(const AbandonedWorkers&) = delete;
    AbandonedWorkers& operator=(const AbandonedWorkers&) = delete;

    // A stop gave up on a worker that was given replyBuffer (null for none): the buffer is
    // kept until no abandoned worker runs any more.
    void Adopt(char* replyBuffer);

    // True when abandoned workers still run: the last of them deletes the owner as it ends
    // (End returns true), and the caller must not touch the owner any more.
    bool DeferOwnerDeletion();

    // An abandoned worker ends. When it was the last, the kept buffers are released, since none
    // can tell which of them it was given, and the result is true if the owner's deletion was
    // deferred to it.
    bool End();

private:
    std::mutex lock;
    int nRunning = 0;
    std::vector<char*> replyBuffers;
    bool bDeleteOwner = false;
};
