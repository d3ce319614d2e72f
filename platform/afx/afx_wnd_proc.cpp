#include "platform/afx/afx_wnd_proc.h"

#include "platform/afx/cbrush.h"
#include "platform/afx/cdc.h"
#include "platform/afx/chandle_map.h"
#include "platform/afx/cwnd.h"

#include <mutex>

namespace {

thread_local CWnd* windowBeingCreated = nullptr;
thread_local MSG currentMessage{};
thread_local int dispatchDepth = 0;

void AttachWindowBeingCreated(HWND hWnd, const CREATESTRUCTA*, void*) {
    CWnd* pWnd = windowBeingCreated;
    if (pWnd == nullptr)
        return;
    // Only the first window after the hook was set belongs to pWnd; the windows its handlers
    // create set their own.
    windowBeingCreated = nullptr;
    pWnd->SubclassWindow(hWnd);
}

// Keeps the message for Default while a handler runs, and brings the outer one back after, so
// a message sent from inside a handler does not change what the outer handler's Default does.
class CurrentMessageScope {
public:
    CurrentMessageScope(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
        : m_previous(currentMessage) {
        currentMessage = MSG{hWnd, nMsg, wParam, lParam, 0, POINT{0, 0}};
        ++dispatchDepth;
    }
    ~CurrentMessageScope() {
        currentMessage = m_previous;
        // Temporary wrappers live until the thread leaves its outermost handler, like the
        // framework's idle-time clean-up.
        if (--dispatchDepth == 0) {
            CDC::DeleteTempMap();
            CBrush::DeleteTempMap();
        }
    }
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

private:
    MSG m_previous;
};

} // namespace

LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr)
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    AFX_MANAGE_STATE(pWnd->m_pModuleState);
    CurrentMessageScope scope(hWnd, nMsg, wParam, lParam);
    const LRESULT result = pWnd->WindowProc(nMsg, wParam, lParam);
    if (nMsg == WM_NCDESTROY) {
        const bool creating = pWnd->m_bCreating;
        pWnd->Detach();
        if (!creating)
            pWnd->PostNcDestroy();
    }
    return result;
}

void AfxHookWindowCreate(CWnd* pWnd) {
    // Setting the hook every time costs little and survives anything that replaced it.
    SetCreateWindowHook(&AttachWindowBeingCreated, nullptr);
    static std::once_flag preTranslateInstalled;
    std::call_once(preTranslateInstalled, [] { SetPreTranslateHook(&AfxPreTranslateMessage); });
    windowBeingCreated = pWnd;
}

BOOL AfxUnhookWindowCreate() {
    const bool pending = windowBeingCreated != nullptr;
    windowBeingCreated = nullptr;
    return pending ? TRUE : FALSE;
}

const MSG* AfxGetCurrentMessage() {
    return &currentMessage;
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
    HWND hWnd = pMsg->hwnd;
    while (hWnd != nullptr) {
        // The parent is taken first: the handler may destroy this window, and a handle never
        // names another window afterwards.
        const HWND hWndParent = ::GetParent(hWnd);
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hWnd)) {
            AFX_MANAGE_STATE(pWnd->m_pModuleState);
            if (pWnd->PreTranslateMessage(pMsg))
                return TRUE;
        }
        hWnd = hWndParent;
    }
    return FALSE;
}
