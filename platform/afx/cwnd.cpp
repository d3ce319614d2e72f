/*
 * Binds C++ objects to window handles and routes window messages through them. Attach and Detach
 * keep m_hWnd and the permanent handle map in step, and CreateEx hooks creation so that the object
 * is bound while CreateWindowExA is still running. A message enters at WindowProc, is offered to
 * the message map by OnWndMsg, and falls through to DefWindowProc when no entry takes it. An
 * object hosting a control has m_pCtrlSite set, and teardown must test that first, because the
 * control is closed through its site.
 */
#include "platform/afx/cwnd.h"

#include "platform/afx/afx_wnd_proc.h"
#include "platform/afx/cdc.h"
#include "platform/afx/chandle_map.h"
#include "platform/win/paint.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// Registered on first use; a class of that name registered by anyone else would do as well.
void RegisterDefaultClass() {
    WNDCLASSA existing;
    if (GetClassInfoA(nullptr, AFX_WND_CLASS, &existing))
        return;
    WNDCLASSA wndClass{};
    wndClass.style = CS_DBLCLKS;
    // The class itself only does default processing; framework behaviour comes from AfxWndProc,
    // installed per window.
    wndClass.lpfnWndProc = &DefWindowProcA;
    wndClass.hbrBackground = nullptr;
    wndClass.lpszClassName = AFX_WND_CLASS;
    RegisterClassA(&wndClass);
}

} // namespace

CWnd::~CWnd() {
    // DestroyControlSite also clears m_hWnd, so the window steps below are skipped for a hosted
    // control. Virtual calls made during this destructor reach CWnd's own versions, so a derived
    // PostNcDestroy cannot delete the object a second time.
    if (m_pCtrlSite != nullptr)
        DestroyControlSite();
    if (m_hWnd != nullptr)
        ::DestroyWindow(m_hWnd);
    // A window of another thread cannot be destroyed from here; it must at least stop
    // reaching this object.
    if (m_hWnd != nullptr)
        Detach();
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    // pContext travels as the creation parameter, which OnCreate can read from lpCreateParams of
    // its CREATESTRUCT.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                    pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    // Turns edges into a size: left 10, right 110 gives width 100. For a child window the menu
    // argument carries the identifier, hence the cast of nID.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam) {
    // An object binds one window at a time; creating over a live handle would lose track of the
    // first.
    if (m_hWnd != nullptr)
        return FALSE;
    if (lpszClassName == nullptr) {
        RegisterDefaultClass();
        lpszClassName = AFX_WND_CLASS;
    }
    // Raised before the hook, so that a window destroyed inside CreateWindowExA does not trigger
    // PostNcDestroy and the caller still owns the object on failure.
    m_bCreating = true;
    AfxHookWindowCreate(this);
    const HWND hWnd =
        CreateWindowExA(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
                        hWndParent, nIDorHMenu, AfxGetResourceHandle(), lpParam);
    AfxUnhookWindowCreate();
    m_bCreating = false;
    if (hWnd == nullptr) {
        // The window may have been made and destroyed again inside (OnCreate answered -1); the
        // object is then detached already.
        if (m_hWnd != nullptr)
            Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    // The site closes the control together with its window, so ::DestroyWindow is not called as
    // well.
    if (m_pCtrlSite != nullptr) {
        DestroyControlSite();
        return TRUE;
    }
    return m_hWnd != nullptr ? ::DestroyWindow(m_hWnd) : FALSE;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    return FromHandlePermanent(hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    return hWnd != nullptr ? AfxMapHWND().LookupPermanent(hWnd) : nullptr;
}

BOOL CWnd::Attach(HWND hWndNew) {
    if (hWndNew == nullptr || m_hWnd != nullptr || !IsWindow(hWndNew))
        return FALSE;
    // The map entry comes before m_hWnd, so a refused registration leaves the object unbound.
    if (!AfxMapHWND().SetPermanent(hWndNew, this))
        return FALSE;
    m_hWnd = hWndNew;
    // Remembers the module state current at attach time; OnWndMsg switches to it before handing a
    // child its own draw request.
    m_pModuleState = AfxGetModuleState();
    return TRUE;
}

HWND CWnd::Detach() {
    const HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return nullptr;
    // The old procedure is put back only while AfxWndProc is still the installed one. If other
    // code has subclassed the window since, writing here would cut that code out of the chain.
    if (m_pfnSuper != nullptr &&
        GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AfxWndProc))
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    AfxMapHWND().RemoveHandle(hWnd, this);
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // Attaching comes first, so the handle map already knows the object when AfxWndProc receives
    // its first message.
    if (!Attach(hWnd))
        return FALSE;
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // A window that already ran AfxWndProc must not store it as its previous procedure, or
    // DefWindowProc would call back into the framework without end.
    if (previous != &AfxWndProc)
        m_pfnSuper = previous;
    return TRUE;
}

CWnd* CWnd::GetParent() const {
    return FromHandlePermanent(::GetParent(m_hWnd));
}

CWnd* CWnd::GetDlgItem(int nID) const {
    return FromHandlePermanent(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::Invalidate(BOOL bErase) {
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
               lpRect->bottom - lpRect->top, bRepaint);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const {
    ::ClientToScreen(m_hWnd, lpPoint);
}

void CWnd::ClientToScreen(LPRECT lpRect) const {
    // Converts the two corners separately. With the client origin at screen (100, 50), the
    // rectangle {0, 0, 20, 10} becomes {100, 50, 120, 60}.
    POINT corners[2] = {{lpRect->left, lpRect->top}, {lpRect->right, lpRect->bottom}};
    ::ClientToScreen(m_hWnd, &corners[0]);
    ::ClientToScreen(m_hWnd, &corners[1]);
    *lpRect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const {
    ::ScreenToClient(m_hWnd, lpPoint);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
    POINT corners[2] = {{lpRect->left, lpRect->top}, {lpRect->right, lpRect->bottom}};
    ::ScreenToClient(m_hWnd, &corners[0]);
    ::ScreenToClient(m_hWnd, &corners[1]);
    *lpRect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// With a null lpfnTimer the ticks arrive as WM_TIMER messages and so pass through the message map.
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return PostMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // DefWindowProc is virtual, so a derived class can replace the fallback for unhandled
    // messages.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // An owner-drawn control asks its parent to draw it; a framework control draws itself, so
    // the request goes back to it before the parent's own map sees it.
    if (message == WM_DRAWITEM && lParam != 0) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        CWnd* pChild = FromHandlePermanent(item->hwndItem);
        if (pChild != nullptr && pChild != this) {
            AFX_MANAGE_STATE(pChild->m_pModuleState);
            if (pChild->OnChildNotify(message, wParam, lParam, pResult))
                return TRUE;
        }
    }
    // Both stay 0 for messages other than WM_COMMAND, matching the zeros in their map entries. For
    // WM_COMMAND, a wParam of 0x00010065 gives code 1 and identifier 101.
    UINT code = 0;
    UINT id = 0;
    if (message == WM_COMMAND) {
        code = HIWORD(wParam);
        id = LOWORD(wParam);
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, code, id);
    if (entry == nullptr)
        return FALSE;
    // The handler may destroy the window and delete this object: nothing of it is used after.
    *pResult = entry->pfn(this, wParam, lParam);
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // CallWindowProcA is needed rather than a direct call, because the saved value may be a handle
    // that stands for a procedure and not its address.
    if (m_pfnSuper != nullptr)
        return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    // Replays the message recorded for this thread with its original parameters, so values a
    // handler changed in its own arguments have no effect here.
    const MSG* msg = AfxGetCurrentMessage();
    return DefWindowProc(msg->message, msg->wParam, msg->lParam);
}

void CWnd::PostNcDestroy() {}

void CWnd::AbortCreate() {
    // Suppresses PostNcDestroy while the window goes, so a self-deleting object survives for the
    // caller that is handling the failure.
    m_bCreating = true;
    if (m_hWnd != nullptr)
        ::DestroyWindow(m_hWnd);
    if (m_hWnd != nullptr)
        Detach();
    m_bCreating = false;
}

// FALSE leaves the request to the parent's own message map.
BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

int CWnd::OnCreate(LPCREATESTRUCT) {
    return static_cast<int>(Default());
}

void CWnd::OnDestroy() {
    Default();
}

// An override must either open a paint context or call this one; otherwise the update region stays
// invalid and WM_PAINT keeps coming.
void CWnd::OnPaint() {
    Default();
}

void CWnd::OnTimer(UINT_PTR) {
    Default();
}

void CWnd::OnMove(int, int) {
    Default();
}

void CWnd::OnSize(UINT, int, int) {
    Default();
}

void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}

void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}

// For the default class, which has no background brush, default processing returns 0 and leaves
// the background as it was.
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}

void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}

void CWnd::OnKillFocus(CWnd*) {
    Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) {
    Default();
}
