// What the command worker needs of the control that owns it, and nothing more: copies of the
// connection settings, the reply buffer, the two viewer calls, the address refresh and the
// hand-over of a worker that a stop could not wait for.
#pragma once

#include "command/connection_settings.h"
#include "command/key_trace.h"

#include <cstdint>
#include <string>

constexpr unsigned kReplyBufferSize = 2048;

class CommandWorkerOwner {
public:
    // A copy of all seven settings, taken in one go under the owner's settings lock, which is
    // held only while copying. The worker takes one at the start of every released event, so a
    // setting changed later affects the next event only.
    virtual ConnectionSettings GetSettings() = 0;

    // The copying accessors of single settings, each read from a copy of its own.
    std::string GetIpAddr() { return GetSettings().strIpAddr; }
    std::string GetUserID() { return GetSettings().strUserID; }
    std::string GetUserPWD() { return GetSettings().strUserPWD; }
    std::string GetIpAddrProxy() { return GetSettings().strIpAddrProxy; }
    int32_t GetHttpPort() { return GetSettings().iHttpPort; }
    int32_t GetHttpPortProxy() { return GetSettings().iHttpPortProxy; }
    int32_t GetSvrID() { return GetSettings().iSvrID; }

    // Where the worker describes each key it handled or dropped, or null (the default) for no
    // trace. Asked once, when the worker starts; the sink must outlive the worker.
    virtual KeyTraceSink* GetKeyTrace() { return nullptr; }

    // The owner's kReplyBufferSize-byte reply buffer; only the worker thread writes it.
    virtual char* GetReplyBuffer() = 0;

    // Has the owner's user-interface thread call the video viewer's method dispid (16 or 17)
    // while the worker thread waits: true once the call has completed, false if it failed or was
    // cancelled. From CancelViewerCall on it returns false at once, also for calls that begin
    // afterwards, until the owner starts a new worker.
    virtual bool CallViewerMethod(long dispid) = 0;

    // Called by CommandWorkerStop on the owner's thread before it waits for the worker, so that
    // a CallViewerMethod in progress returns at once instead of waiting for that very thread.
    virtual void CancelViewerCall() = 0;

    // Resolves the kept DVR host name again and stores the result as the DVR address (empty
    // when no address results). Runs on the worker thread and may wait for a name lookup.
    virtual void RefreshServerAddress() = 0;

    // Called by a CommandWorkerStop that gave up waiting, on the owner's thread, before it
    // returns: the worker thread still runs and goes on using this owner and its reply buffer.
    // Both must stay valid until OnAbandonedWorkerEnded (command/worker_hand_over.h keeps the
    // owner's side of that).
    virtual void OnWorkerAbandoned() = 0;

    // Called after OnWorkerAbandoned, on the worker thread, as the worker's very last act: it no
    // longer touches the owner, so the owner may release its reply buffer (and itself).
    virtual void OnAbandonedWorkerEnded() = 0;

protected:
    ~CommandWorkerOwner() = default;
};
