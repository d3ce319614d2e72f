// CPanelKeyboard: the PC keyboard on the control's panel. While the control's window tree has
// the keyboard focus, a mapped key going down presses its panel button and coming up releases
// it, through the button itself, so that nothing after the button can tell a key from a click.
// It also opens and closes the quick-reference sheet, and keeps mouse and keyboard from holding
// buttons at the same time.
#pragma once

#include "command/keyboard_map.h"
#include "control/key_sheet_wnd.h"
#include "platform/afx/afxwin.h"

class CSkinButton;

class CPanelKeyboard {
public:
    // Starts taking keys for the control window hWndControl, whose panel view is hWndPanel;
    // reads the key map (command/keyboard_map.h).
    void Attach(HWND hWndControl, HWND hWndPanel);
    // Lets go of any button without a release and closes the sheet.
    void Detach();

    // Offered every message for a window of the control's tree before it is dispatched: TRUE
    // when it was the keyboard's and must not be dispatched.
    BOOL PreTranslate(const MSG* pMsg);

    // The focus moved away from a window of the tree: when it left the tree, a held button goes
    // back to its normal face and nothing is sent.
    void OnFocusMoved();

    const KeyboardMap& Map() const { return m_map; }
    CKeySheetWnd& Sheet() { return m_sheet; }

private:
    BOOL OnKeyDown(UINT uKey, LPARAM lParam);
    BOOL OnKeyUp(UINT uKey);
    // The skin button with that identifier on the panel or its navigation pad, or null.
    CSkinButton* FindButton(UINT uButtonId) const;
    bool InTree(HWND hWnd) const;
    bool MouseHolds() const;
    void LetGo();

    HWND m_hWndControl = nullptr;
    HWND m_hWndPanel = nullptr;
    KeyboardMap m_map{};
    // The button the keyboard holds, and the key that holds it.
    HWND m_hWndHeld = nullptr;
    UINT m_uHeldKey = 0;
    CKeySheetWnd m_sheet;
};
