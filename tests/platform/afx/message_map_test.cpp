/*
 * Sends messages to small windows and checks which handler ran, what it returned and how its
 * arguments were unpacked. Handlers append a line to their window's log, and the tests clear that
 * log before a message and compare it afterwards. A base and a derived window share one log, which
 * shows whether a message was answered by the derived map or fell through to the base map.
 * Creating or showing a window also sends messages, so the logs can hold entries the test did not
 * send itself.
 */
#include "tests/platform/afx/afx_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr UINT WM_FIRST = WM_USER + 1;
constexpr UINT WM_OVERRIDDEN = WM_USER + 2;
constexpr UINT WM_UNHANDLED = WM_USER + 3;

class CBaseWnd : public CWnd {
public:
    std::vector<std::string> log;

protected:
    LRESULT OnFirst(WPARAM wParam, LPARAM) {
        log.push_back("base first");
        // Adding wParam to the result shows that the argument arrived and that the result came
        // back: sending 5 must give 15.
        return 10 + static_cast<LRESULT>(wParam);
    }
    LRESULT OnShadowed(WPARAM, LPARAM) {
        log.push_back("base shadowed");
        // Differs from every result the test expects, so a call that landed here would show in the
        // result as well as in the log.
        return -1;
    }
    LRESULT OnOverridden(WPARAM, LPARAM) {
        log.push_back("base overridden");
        return 20;
    }
    void OnApply() { log.push_back("base apply"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
ON_MESSAGE(WM_FIRST, OnFirst)
// Never reached: the entry written first wins.
ON_MESSAGE(WM_FIRST, OnShadowed)
ON_MESSAGE(WM_OVERRIDDEN, OnOverridden)
ON_COMMAND(7, OnApply)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) {
        log.push_back("derived create");
        // CBaseWnd declares no OnCreate, so this reaches the CWnd one, whose result decides
        // whether creation goes on.
        return CBaseWnd::OnCreate(lpCreateStruct);
    }
    // Hides the base function rather than overriding it, as neither is virtual. The derived map's
    // own entry is what selects this one.
    LRESULT OnOverridden(WPARAM, LPARAM) {
        log.push_back("derived overridden");
        return 30;
    }
    void OnClicked() { log.push_back("derived clicked"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
ON_WM_CREATE()
ON_MESSAGE(WM_OVERRIDDEN, OnOverridden)
ON_BN_CLICKED(8, OnClicked)
END_MESSAGE_MAP()

// Records how each standard entry unpacked its message.
class CArgumentsWnd : public CWnd {
public:
    std::vector<std::string> log;

protected:
    void OnMove(int x, int y) { Add("move", x, y); }
    void OnSize(UINT nType, int cx, int cy) { Add("size", static_cast<int>(nType), cx, cy); }
    void OnTimer(UINT_PTR nIDEvent) { Add("timer", static_cast<int>(nIDEvent)); }
    void OnShowWindow(BOOL bShow, UINT nStatus) { Add("show", bShow, static_cast<int>(nStatus)); }
    void OnMouseMove(UINT nFlags, CPoint point) { Add("mousemove", nFlags, point.x, point.y); }
    void OnLButtonDown(UINT nFlags, CPoint point) { Add("down", nFlags, point.x, point.y); }
    void OnLButtonUp(UINT nFlags, CPoint point) { Add("up", nFlags, point.x, point.y); }
    void OnLButtonDblClk(UINT nFlags, CPoint point) { Add("dblclk", nFlags, point.x, point.y); }
    BOOL OnEraseBkgnd(CDC* pDC) {
        Add("erase", pDC != nullptr ? 1 : 0);
        // TRUE tells the system that the background has been dealt with, so no default erase
        // follows.
        return TRUE;
    }

    DECLARE_MESSAGE_MAP()

private:
    // Builds one line from the name and each value in turn, separated by spaces: "size", 0, 30, 20
    // becomes "size 0 30 20".
    template <class... Values>
    void Add(const char* name, Values... values) {
        std::string entry = name;
        // Two appends, not `" " + std::to_string(...)`, which GCC 12 takes for an overlapping
        // copy (a -Wrestrict false positive) in optimised builds.
        ((entry += ' ', entry += std::to_string(values)), ...);
        log.push_back(entry);
    }
};

BEGIN_MESSAGE_MAP(CArgumentsWnd, CWnd)
ON_WM_MOVE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_SHOWWINDOW()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class MessageMapTest : public AfxTest {};

} // namespace

TEST_F(MessageMapTest, EntriesAreSearchedInWrittenOrderThenInTheBaseMap) {
    CDerivedWnd derived;
    ASSERT_TRUE(derived.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), &m_frame, 1));
    // WM_CREATE is sent from within Create, so the entry is present before the test sends
    // anything.
    EXPECT_EQ(derived.log, std::vector<std::string>{"derived create"});

    // WM_COMMAND carries the control identifier in the low word and the notification code in the
    // high word. BN_CLICKED is 0, so identifier 8 with code 1 matches no entry, and neither does
    // identifier 9.
    struct Case {
        UINT message;
        WPARAM wParam;
        LRESULT result;
        const char* handler; // null: no handler, default processing
    } cases[] = {
        {WM_FIRST, 5, 15, "base first"},
        {WM_OVERRIDDEN, 0, 30, "derived overridden"},
        {WM_COMMAND, MAKEWPARAM(7, 0), 0, "base apply"},
        {WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), 0, "derived clicked"},
        {WM_COMMAND, MAKEWPARAM(8, 1), 0, nullptr},
        {WM_COMMAND, MAKEWPARAM(9, 0), 0, nullptr},
        {WM_UNHANDLED, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        derived.log.clear();
        EXPECT_EQ(derived.SendMessage(c.message, c.wParam, 0), c.result) << c.message;
        if (c.handler != nullptr)
            EXPECT_EQ(derived.log, std::vector<std::string>{c.handler}) << c.message;
        else
            EXPECT_TRUE(derived.log.empty()) << c.message;
    }

    CBaseWnd base;
    // Uses identifier 2 because the derived window is still alive as child 1 of the same frame.
    ASSERT_TRUE(base.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), &m_frame, 2));
    // The base window answers 20 where the derived one answered 30, so the derived map leaves its
    // base untouched.
    EXPECT_EQ(base.SendMessage(WM_OVERRIDDEN), 20);
    EXPECT_EQ(base.log, std::vector<std::string>{"base overridden"});
}

TEST_F(MessageMapTest, StandardEntriesUnpackTheirArguments) {
    CArgumentsWnd wnd;
    // Made without WS_VISIBLE, so the window is still hidden when the erase check shows it.
    ASSERT_TRUE(wnd.Create(nullptr, nullptr, 0, CRect(0, 0, 10, 10), &m_frame, 1));
    wnd.log.clear();
    // Coordinates travel as signed 16-bit halves of lParam. The -4 in WM_MOVE is packed as 0xFFFC
    // and must be sign-extended, or it would be logged as 65532.
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* expected;
    } cases[] = {
        {WM_MOVE, 0, MAKELPARAM(-4, 9), "move -4 9"},
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 20), "size 0 30 20"},
        {WM_TIMER, 4369, 0, "timer 4369"},
        {WM_SHOWWINDOW, TRUE, 0, "show 1 0"},
        {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-3, 7), "mousemove 1 -3 7"},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 3), "down 1 2 3"},
        {WM_LBUTTONUP, 0, MAKELPARAM(4, 5), "up 0 4 5"},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(6, 7), "dblclk 1 6 7"},
    };
    for (const Case& c : cases) {
        wnd.log.clear();
        wnd.SendMessage(c.message, c.wParam, c.lParam);
        EXPECT_EQ(wnd.log, std::vector<std::string>{c.expected});
    }

    // WM_ERASEBKGND carries the paint context, which the handler gets wrapped.
    wnd.log.clear();
    wnd.ShowWindow(SW_SHOW);
    // TRUE asks for the background to be erased as part of the next paint, which happens once
    // messages are pumped.
    wnd.Invalidate(TRUE);
    Pump();
    // Searches the log instead of comparing it whole, since showing the window may log other
    // messages around the erase.
    EXPECT_NE(std::find(wnd.log.begin(), wnd.log.end(), "erase 1"), wnd.log.end());
}
