// CKeySheetWnd: the quick-reference sheet "NALVWEB keys", a small tool window that lists the key
// map in force by the panel's groups. It never activates and never takes the focus, so the panel
// keeps its keys while it is open.
#pragma once

#include "command/keyboard_map.h"
#include "platform/afx/afxwin.h"

#include <string>
#include <vector>

class CKeySheetWnd : public CWnd {
public:
    ~CKeySheetWnd() override;

    // Lists the map and shows the sheet, centred over the top-level window of hWndOver;
    // nonzero when it shows. An open sheet is listed anew.
    BOOL Open(const KeyboardMap* pMap, HWND hWndOver);
    void Close();
    BOOL IsOpen() const { return m_hWnd != nullptr; }

    // One line of the sheet: a group's heading, or a panel key with its PC keys ("1, Num1").
    struct Line {
        std::string strKeys;
        std::string strPanelKey;
        bool bHeading = false;
    };
    // The two columns, as Open listed them.
    const std::vector<Line>& Column(int nColumn) const { return m_columns[nColumn]; }

protected:
    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    void List(const KeyboardMap* pMap);

    std::vector<Line> m_columns[2];
};
