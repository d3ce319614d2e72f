#include "control/panel_keyboard.h"

#include "widgets/skin_button.h"

namespace {

UINT ModifiersDown() {
    return (::GetKeyState(VK_CONTROL) < 0 ? MOD_CONTROL : 0) |
           (::GetKeyState(VK_MENU) < 0 ? MOD_ALT : 0) |
           (::GetKeyState(VK_SHIFT) < 0 ? MOD_SHIFT : 0);
}

} // namespace

void CPanelKeyboard::Attach(HWND hWndControl, HWND hWndPanel) {
    m_hWndControl = hWndControl;
    m_hWndPanel = hWndPanel;
    KeyboardMapLoad(&m_map);
}

void CPanelKeyboard::Detach() {
    m_hWndHeld = nullptr;
    m_sheet.Close();
    m_hWndControl = nullptr;
    m_hWndPanel = nullptr;
}

bool CPanelKeyboard::InTree(HWND hWnd) const {
    for (; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        if (hWnd == m_hWndControl)
            return true;
    }
    return false;
}

bool CPanelKeyboard::MouseHolds() const {
    return InTree(::GetCapture());
}

CSkinButton* CPanelKeyboard::FindButton(UINT uButtonId) const {
    HWND hWnd = ::GetDlgItem(m_hWndPanel, static_cast<int>(uButtonId));
    if (hWnd == nullptr)
        hWnd = ::GetDlgItem(::GetDlgItem(m_hWndPanel, ID_PANEL_NAV_PANEL),
                            static_cast<int>(uButtonId));
    return dynamic_cast<CSkinButton*>(CWnd::FromHandlePermanent(hWnd));
}

BOOL CPanelKeyboard::PreTranslate(const MSG* pMsg) {
    if (m_hWndControl == nullptr)
        return FALSE;
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return OnKeyDown(static_cast<UINT>(pMsg->wParam), pMsg->lParam);
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return OnKeyUp(static_cast<UINT>(pMsg->wParam));
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // While a key holds a button the mouse presses nothing.
        if (m_hWndHeld != nullptr)
            return TRUE;
        // A click on the panel gives it the keyboard, as a click on an in-place control does.
        if (!InTree(::GetFocus()))
            ::SetFocus(m_hWndControl);
        return FALSE;
    case WM_LBUTTONUP:
        return m_hWndHeld != nullptr ? TRUE : FALSE;
    case WM_MOUSELEAVE:
        // The pointer leaving the held button does not end the keyboard's press.
        return m_hWndHeld != nullptr && pMsg->hwnd == m_hWndHeld ? TRUE : FALSE;
    case WM_KILLFOCUS:
        OnFocusMoved();
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL CPanelKeyboard::OnKeyDown(UINT uKey, LPARAM lParam) {
    const KeyboardBinding* pBinding = KeyboardMapFind(&m_map, uKey, ModifiersDown());
    const bool bRepeat = (lParam & KEYDATA_PREVIOUS) != 0;
    // While the sheet is open, Esc and the sheet's own keys close it and do nothing else.
    if (m_sheet.IsOpen() &&
        (uKey == VK_ESCAPE || (pBinding != nullptr && pBinding->uButtonId == KEYBOARD_SHEET_ID))) {
        if (!bRepeat)
            m_sheet.Close();
        return TRUE;
    }
    if (pBinding == nullptr)
        return FALSE;
    // A held key repeats; the button it holds was pressed once and is released once.
    if (bRepeat)
        return TRUE;
    if (pBinding->uButtonId == KEYBOARD_SHEET_ID) {
        m_sheet.Open(&m_map, m_hWndControl);
        return TRUE;
    }
    if (m_hWndHeld != nullptr || MouseHolds())
        return TRUE;
    CSkinButton* pButton = FindButton(pBinding->uButtonId);
    if (pButton != nullptr && pButton->PressFromKey()) {
        m_hWndHeld = pButton->m_hWnd;
        m_uHeldKey = uKey;
    }
    return TRUE;
}

BOOL CPanelKeyboard::OnKeyUp(UINT uKey) {
    if (m_hWndHeld == nullptr || uKey != m_uHeldKey)
        return FALSE;
    const HWND hWndHeld = m_hWndHeld;
    m_hWndHeld = nullptr;
    if (auto* pButton = dynamic_cast<CSkinButton*>(CWnd::FromHandlePermanent(hWndHeld)))
        pButton->ReleaseFromKey();
    return TRUE;
}

void CPanelKeyboard::OnFocusMoved() {
    if (m_hWndHeld != nullptr && !InTree(::GetFocus()))
        LetGo();
}

void CPanelKeyboard::LetGo() {
    const HWND hWndHeld = m_hWndHeld;
    m_hWndHeld = nullptr;
    if (auto* pButton = dynamic_cast<CSkinButton*>(CWnd::FromHandlePermanent(hWndHeld)))
        pButton->CancelPress();
}
