/*
 * Shows the key map as a two-column sheet in a window that does not take activation. Opening it
 * first turns the map into lines of text, sizes and centres a new window from them, or just
 * repaints one already open. Painting works from those stored lines alone, so a later change to
 * the map appears only after the sheet is opened again.
 */
#include "control/key_sheet_wnd.h"

#include <algorithm>
#include <cstring>

BEGIN_MESSAGE_MAP(CKeySheetWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

constexpr char kTitle[] = "NALVWEB keys";
constexpr int kMargin = 12;
constexpr int kTitleHeight = 28;
constexpr int kLineHeight = 17;
constexpr int kKeysWidth = 110;
constexpr int kColumnWidth = 230;
// The groups that go into the second column, from this one on.
constexpr int kFirstGroupOfSecondColumn = 2;

bool HasDefaultKey(UINT uButtonId) {
    for (const KeyboardBinding& row : g_keyboardBindingTable) {
        if (row.uButtonId == uButtonId)
            return true;
    }
    return false;
}

HFONT MakeHeadingFont() {
    // A negative height asks for a character height of 12 units rather than a cell height. The
    // caller must delete the font.
    LOGFONTA description{};
    description.lfHeight = -12;
    description.lfWeight = FW_BOLD;
    std::strcpy(description.lfFaceName, "Tahoma");
    return ::CreateFontIndirectA(&description);
}

} // namespace

CKeySheetWnd::~CKeySheetWnd() {
    // The window goes while the columns its painting reads still exist.
    Close();
}

void CKeySheetWnd::List(const KeyboardMap* pMap) {
    for (std::vector<Line>& column : m_columns)
        column.clear();
    // Each panel key with a key in the map, and each the defaults give one (shown without one
    // when the map took it away), in its group.
    for (int g = 0; g < KEYBOARD_GROUP_COUNT; ++g) {
        std::vector<Line>& column = m_columns[g < kFirstGroupOfSecondColumn ? 0 : 1];
        column.push_back(Line{"", g_keyboardGroups[g], true});
        for (const PanelKeyName& key : g_panelKeyNames) {
            // Groups are matched by their text, so a key whose group equals none of the headings
            // is not listed.
            if (std::strcmp(key.pszGroup, g_keyboardGroups[g]) != 0)
                continue;
            char szKeys[KEYBOARD_KEYS_TEXT_SIZE];
            KeyboardMapKeysText(pMap, key.uButtonId, szKeys, sizeof szKeys);
            std::string keys = szKeys;
            if (!keys.empty() || HasDefaultKey(key.uButtonId))
                column.push_back(Line{std::move(keys), key.pszName, false});
        }
    }
}

BOOL CKeySheetWnd::Open(const KeyboardMap* pMap, HWND hWndOver) {
    List(pMap);
    // The longer column sets the height: 20 lines give 28 + 12 + 20 * 17 + 12 = 392.
    const size_t nLines = std::max(m_columns[0].size(), m_columns[1].size());
    const int nWidth = 2 * kMargin + 2 * kColumnWidth;
    const int nHeight = kTitleHeight + kMargin + static_cast<int>(nLines) * kLineHeight + kMargin;
    if (m_hWnd != nullptr) {
        // The lines are already the new ones; the repaint brings them to the screen.
        Invalidate();
        return TRUE;
    }
    HWND hWndTop = hWndOver;
    // The style is tested as well because GetParent returns the owner of a popup; without the test
    // the climb would go past a dialog to the window that owns it.
    while (::GetParent(hWndTop) != nullptr &&
           (::GetWindowLongPtrA(hWndTop, GWL_STYLE) & WS_CHILD) != 0)
        hWndTop = ::GetParent(hWndTop);
    // These starting values put the sheet at 0, 0 if the window's rectangle cannot be read.
    RECT rcOver{0, 0, nWidth, nHeight};
    ::GetWindowRect(hWndTop, &rcOver);
    // The sheet is 484 wide, so over a window from 100 to 1100 it starts at (100 + 1100 - 484) / 2
    // = 358.
    const int x = (rcOver.left + rcOver.right - nWidth) / 2;
    const int y = (rcOver.top + rcOver.bottom - nHeight) / 2;
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, nullptr, kTitle, WS_POPUP | WS_CAPTION, x, y,
                  nWidth, nHeight, hWndTop, nullptr))
        return FALSE;
    // The window is created hidden, and this way of showing it leaves the active window as it is.
    ShowWindow(SW_SHOWNA);
    return TRUE;
}

void CKeySheetWnd::Close() {
    if (m_hWnd != nullptr)
        DestroyWindow();
}

void CKeySheetWnd::OnPaint() {
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    dc.FillSolidRect(&rcClient, ::GetSysColor(COLOR_WINDOW));
    CRect rcTitle(0, 0, rcClient.right, kTitleHeight);
    dc.FillSolidRect(&rcTitle, ::GetSysColor(COLOR_BTNFACE));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));

    const HFONT hHeading = MakeHeadingFont();
    // Without a heading font the stock font stands in. The font found in the context is kept to be
    // put back at the end.
    const HGDIOBJ hOldFont = dc.SelectObject(
        hHeading != nullptr ? static_cast<HGDIOBJ>(hHeading) : ::GetStockObject(DEFAULT_GUI_FONT));
    CRect rcTitleText(kMargin, 0, rcClient.right - kMargin, kTitleHeight);
    dc.DrawText(kTitle, -1, &rcTitleText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    for (int c = 0; c < 2; ++c) {
        const int nLeft = kMargin + c * kColumnWidth;
        int nTop = kTitleHeight + kMargin;
        for (const Line& line : m_columns[c]) {
            if (line.bHeading) {
                dc.SelectObject(hHeading != nullptr ? static_cast<HGDIOBJ>(hHeading)
                                                    : ::GetStockObject(DEFAULT_GUI_FONT));
                CRect rcLine(nLeft, nTop, nLeft + kColumnWidth, nTop + kLineHeight);
                dc.DrawText(line.strPanelKey.c_str(), -1, &rcLine,
                            DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
            } else {
                dc.SelectObject(::GetStockObject(DEFAULT_GUI_FONT));
                CRect rcKeys(nLeft + 8, nTop, nLeft + kKeysWidth, nTop + kLineHeight);
                dc.DrawText(line.strKeys.c_str(), -1, &rcKeys,
                            DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
                CRect rcName(nLeft + kKeysWidth, nTop, nLeft + kColumnWidth, nTop + kLineHeight);
                dc.DrawText(line.strPanelKey.c_str(), -1, &rcName,
                            DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
            }
            // One step for a heading and a key line alike, matching the height Open reckons for
            // each line.
            nTop += kLineHeight;
        }
    }
    // The old font goes back first, since a font must not be deleted while it is selected into a
    // device context. The stock font is never deleted.
    dc.SelectObject(hOldFont);
    if (hHeading != nullptr)
        ::DeleteObject(hHeading);
}
