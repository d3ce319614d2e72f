/*
 * Drives a tooltip window by messages: once Create has made the window, the other public methods
 * pack their arguments into a message for it. AddTool and UpdateTipText both describe a tool
 * through MakeToolInfo, so the same pWnd and nIDTool name the same tool in both calls.
 */
#include "platform/afx/ctool_tip_ctrl.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    // WS_POPUP makes this a top-level window, so the parent handle becomes its owner and the tip
    // is not clipped to that window.
    return CreateEx(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | dwStyle, 0, 0, 0, 0,
                    pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, nullptr);
}

TOOLINFOA CToolTipCtrl::MakeToolInfo(CWnd* pWnd, UINT_PTR nIDTool, LPCSTR lpszText) {
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    const HWND hWnd = pWnd != nullptr ? pWnd->m_hWnd : nullptr;
    // A tool without an identifier is the window itself, named by its handle under its parent.
    if (nIDTool == 0) {
        info.uFlags = TTF_IDISHWND;
        info.hwnd = ::GetParent(hWnd);
        info.uId = reinterpret_cast<UINT_PTR>(hWnd);
    } else {
        info.hwnd = hWnd;
        info.uId = nIDTool;
    }
    info.hinst = AfxGetResourceHandle();
    // Only the pointer is stored, so lpszText must stay valid until the message carrying this
    // structure has been handled.
    info.lpszText = const_cast<LPSTR>(lpszText);
    return info;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    TOOLINFOA info = MakeToolInfo(pWnd, nIDTool, lpszText);
    // Without a rectangle, rect keeps the zeros from MakeToolInfo; that suits a tool with nIDTool
    // 0, whose area is the window itself.
    if (lpRectTool != nullptr)
        info.rect = *lpRectTool;
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFOA info = MakeToolInfo(pWnd, nIDTool, lpszText);
    SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::Activate(BOOL bActivate) {
    SendMessage(TTM_ACTIVATE, bActivate, 0);
}

void CToolTipCtrl::RelayEvent(MSG* lpMsg) {
    SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg));
}

int CToolTipCtrl::GetToolCount() const {
    return static_cast<int>(SendMessageA(m_hWnd, TTM_GETTOOLCOUNT, 0, 0));
}

void CToolTipCtrl::Update() {
    SendMessage(TTM_UPDATE, 0, 0);
}
