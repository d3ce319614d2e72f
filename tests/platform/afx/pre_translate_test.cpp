/*
 * Follows a posted message through PreTranslateMessage, from the target window up its chain of
 * parents, and on to its handler if nobody takes it. Each window writes its name to the shared
 * g_log when asked, and the target adds a second entry when the message is dispatched, so the log
 * shows both the order of the walk and where it stopped.
 */
#include "tests/platform/afx/afx_fixture.h"

#include <string>
#include <vector>

namespace {

constexpr UINT WM_PROBE = WM_USER + 9;

std::vector<std::string> g_log;

class CTranslatingWnd : public CWnd {
public:
    explicit CTranslatingWnd(const char* name) : m_name(name) {}
    bool take = false;

    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_PROBE)
            g_log.push_back(m_name);
        // The name is logged before this decision, so the window that takes the message is itself
        // the last entry. TRUE ends the walk and also keeps the message from being dispatched.
        return take ? TRUE : CWnd::PreTranslateMessage(pMsg);
    }

protected:
    LRESULT OnProbe(WPARAM, LPARAM) {
        g_log.push_back(std::string(m_name) + " dispatched");
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    const char* m_name;
};

BEGIN_MESSAGE_MAP(CTranslatingWnd, CWnd)
ON_MESSAGE(WM_PROBE, OnProbe)
END_MESSAGE_MAP()

class PreTranslateTest : public AfxTest {};

} // namespace

TEST_F(PreTranslateTest, WalksFromTheWindowUpUntilOneTakesTheMessage) {
    CTranslatingWnd outer("outer"), middle("middle"), inner("inner");
    ASSERT_TRUE(outer.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 90, 90), &m_frame, 1));
    ASSERT_TRUE(middle.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 60, 60), &outer, 2));
    // A window without a framework object in between is passed over.
    const HWND plain = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 40,
                                       middle.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    // The parent is given as a bare handle because plain has no object. The chain is inner, plain,
    // middle, outer.
    ASSERT_TRUE(inner.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, plain,
                               reinterpret_cast<HMENU>(3)));

    struct Case {
        CTranslatingWnd* taker;
        std::vector<std::string> expected;
    } cases[] = {
        {nullptr, {"inner", "middle", "outer", "inner dispatched"}},
        {&middle, {"inner", "middle"}},
        {&inner, {"inner"}},
    };
    for (const Case& c : cases) {
        // With a null taker no pointer matches, so take is cleared everywhere and the message runs
        // its full course.
        for (CTranslatingWnd* w : {&outer, &middle, &inner})
            w->take = w == c.taker;
        g_log.clear();
        // Posted rather than sent, because a sent message goes straight to the window procedure
        // and bypasses the message loop that does the pre-translation.
        ASSERT_TRUE(inner.PostMessage(WM_PROBE));
        Pump();
        EXPECT_EQ(g_log, c.expected);
    }
}
