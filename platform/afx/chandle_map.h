// CHandleMap: the process-wide map from window handles to their permanent framework objects.
// Windows live on several threads (the viewer's calls, a worker's sends), so it is locked.
#pragma once

#include "platform/sys/windef.h"

#include <mutex>
#include <unordered_map>

class CWnd;

class CHandleMap {
public:
    // FALSE when the handle is already bound to another object.
    BOOL SetPermanent(HWND hWnd, CWnd* pWnd);
    // Unbinds the handle if it is bound to pWnd.
    void RemoveHandle(HWND hWnd, const CWnd* pWnd);
    // The object bound to the handle, or null.
    CWnd* LookupPermanent(HWND hWnd) const;

private:
    mutable std::mutex m_mutex;
    std::unordered_map<HWND, CWnd*> m_permanent;
};

// The one map of the process.
CHandleMap& AfxMapHWND();
