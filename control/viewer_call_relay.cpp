/*
 * Relays viewer calls as window messages, with the target window and cancel token swapped and
 * copied as a pair under one lock.
 */
#include "control/viewer_call_relay.h"

CViewerCallRelay::CViewerCallRelay() : m_hWnd(nullptr), m_pCancel(std::make_shared<SendCancel>()) {}

void CViewerCallRelay::Reset(HWND hWnd) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_hWnd = hWnd;
    // A new token leaves a Call still waiting on the cancelled one cancelled.
    m_pCancel = std::make_shared<SendCancel>();
}

bool CViewerCallRelay::Call(long dispid) {
    HWND hWnd;
    std::shared_ptr<SendCancel> pCancel;
    {
        // Released before the send; held through it, the lock would block Cancel until the call it
        // must end had finished.
        std::lock_guard<std::mutex> hold(m_lock);
        hWnd = m_hWnd;
        pCancel = m_pCancel;
    }
    if (hWnd == nullptr)
        return false;
    // An aborted send answers 0 without the message being handled, which reads as a failure.
    return SendMessageCancellable(hWnd, WM_VIEWER_CALL, static_cast<WPARAM>(dispid), 0,
                                  pCancel.get()) == 1;
}

void CViewerCallRelay::Cancel() {
    std::lock_guard<std::mutex> hold(m_lock);
    SendCancelAbort(m_pCancel.get());
}
