#include "tests/platform/afx/afx_fixture.h"
#include "tests/platform/afx/test_ids.h"

#include <string>
#include <vector>

namespace {

constexpr UINT WM_WHO = WM_USER + 20;

// Loads its module's IDS_WHO in a handler, after first letting another window do the same.
class CWhoWnd : public CWnd {
public:
    CWhoWnd* other = nullptr;
    std::vector<std::string> seen;

protected:
    LRESULT OnWho(WPARAM wParam, LPARAM) {
        if (wParam != 0 && other != nullptr)
            other->SendMessage(WM_WHO, 0, 0);
        CString who;
        who.LoadString(IDS_WHO);
        seen.push_back(who.str());
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWhoWnd, CWnd)
ON_MESSAGE(WM_WHO, OnWho)
END_MESSAGE_MAP()

class ModuleStateTest : public AfxTest {};

} // namespace

TEST_F(ModuleStateTest, EachWindowsHandlersRunInTheModuleItWasMadeIn) {
    CWhoWnd a, b;
    {
        AFX_MANAGE_STATE(&g_moduleStateB);
        ASSERT_TRUE(b.Create(nullptr, nullptr, 0, CRect(0, 0, 5, 5), &m_frame, 2));
    }
    AfxSetDefaultModuleState(nullptr); // the caller's own state names no module
    ASSERT_TRUE(a.Create(nullptr, nullptr, 0, CRect(0, 0, 5, 5), &m_frame, 1));
    AfxSetDefaultModuleState(&g_moduleStateA);

    // a was made under the built-in state, which has no strings.
    a.SendMessage(WM_WHO);
    b.SendMessage(WM_WHO);
    EXPECT_EQ(a.seen, std::vector<std::string>{""});
    EXPECT_EQ(b.seen, std::vector<std::string>{"Module B"});

    // A handler that reaches another window gets its own module back afterwards.
    CWhoWnd a2;
    ASSERT_TRUE(a2.Create(nullptr, nullptr, 0, CRect(0, 0, 5, 5), &m_frame, 3));
    b.other = &a2;
    b.seen.clear();
    b.SendMessage(WM_WHO, 1);
    EXPECT_EQ(a2.seen, std::vector<std::string>{"Module A"});
    EXPECT_EQ(b.seen, std::vector<std::string>{"Module B"});
    EXPECT_EQ(AfxGetModuleState(), &g_moduleStateA);
}
