// CViewerCallRelay: carries the command worker's video viewer calls over to the user-interface
// thread, which owns the viewer, as a message sent to the control window; a stop can end the
// worker's wait for it at any moment.
#pragma once

#include "platform/win/messages.h"

#include <memory>
#include <mutex>

// Sent to the control window from the worker thread. wParam is the viewer method's dispatch id;
// the handler returns 1 once the method has completed and 0 when it failed.
constexpr UINT WM_VIEWER_CALL = WM_USER + 2;

class CViewerCallRelay {
public:
    CViewerCallRelay();
    CViewerCallRelay(const CViewerCallRelay&) = delete;
    CViewerCallRelay& operator=(const CViewerCallRelay&) = delete;

    // Aims the relay at the control window hWnd and lifts an earlier Cancel. The owner calls it
    // before it starts a new worker.
    void Reset(HWND hWnd);

    // true once the control window's handler reported the method complete; false when it
    // failed, when the wait was cancelled, or when the relay has been cancelled since the last
    // Reset. Called on the worker thread; it waits while the user-interface thread makes the call.
    bool Call(long dispid);

    // Ends a Call in progress at once and makes every later one fail until the next Reset.
    // Any thread.
    void Cancel();

private:
    std::mutex m_lock;
    HWND m_hWnd;
    // Held by a Call for the length of its wait, so a Reset never takes away what a waiting
    // send still uses.
    std::shared_ptr<SendCancel> m_pCancel;
};
