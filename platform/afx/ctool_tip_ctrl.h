// CToolTipCtrl: the framework's object over a "tooltips_class32" window, owned by the window
// whose tools it shows.
#pragma once

#include "platform/afx/cwnd.h"
#include "platform/win/tooltip.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() = default;

    // Nonzero when the tooltip window was made, owned by pParentWnd (may be null).
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

    // Nonzero when the tool was added. With nIDTool 0 the tool is the whole of pWnd, found by
    // its handle; otherwise it is lpRectTool (pWnd's client coordinates) of pWnd under nIDTool.
    BOOL AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    // Replaces the text of the tool named as for AddTool.
    void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void Activate(BOOL bActivate);
    // Hands a mouse message of a tool's window to the tooltip, which times its tip from them.
    void RelayEvent(MSG* lpMsg);
    int GetToolCount() const;
    // Shows the tip of the tool under the pointer again.
    void Update();

private:
    static TOOLINFOA MakeToolInfo(CWnd* pWnd, UINT_PTR nIDTool, LPCSTR lpszText);
};
