/*
 * Sends a message to a window from a second thread and checks that its handler runs on the
 * creating thread, under the module state that was current at creation.
 */
#include "tests/platform/afx/afx_fixture.h"
#include "tests/platform/afx/test_ids.h"

#include <atomic>
#include <string>
#include <thread>

namespace {

constexpr UINT WM_WHO = WM_USER + 21;

class CWhoWnd : public CWnd {
public:
    std::string who;
    std::thread::id handledOn;

protected:
    LRESULT OnWho(WPARAM, LPARAM) {
        CString text;
        text.LoadString(IDS_WHO);
        who = text.str();
        handledOn = std::this_thread::get_id();
        return 42;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWhoWnd, CWnd)
ON_MESSAGE(WM_WHO, OnWho)
END_MESSAGE_MAP()

class ModuleStateThreadTest : public AfxTest {};

} // namespace

TEST_F(ModuleStateThreadTest, MessageSentFromAnotherThreadRunsInTheWindowsModuleOnItsThread) {
    CWhoWnd wnd;
    {
        AFX_MANAGE_STATE(&g_moduleStateB);
        ASSERT_TRUE(wnd.Create(nullptr, nullptr, 0, CRect(0, 0, 5, 5), &m_frame, 1));
    }
    std::atomic<bool> done{false};
    LRESULT result = 0;
    AFX_MODULE_STATE* senderState = nullptr;
    std::thread sender([&] {
        result = wnd.SendMessage(WM_WHO);
        senderState = AfxGetModuleState();
        done = true;
    });
    // A send from another thread blocks until the window's thread handles it, so this thread must
    // keep pumping. Joining first would leave both waiting.
    while (!done) {
        Pump();
        std::this_thread::yield();
    }
    sender.join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(wnd.who, "Module B");
    EXPECT_EQ(wnd.handledOn, std::this_thread::get_id());
    // Read on the sender's thread after the send, so the window's module must not have leaked
    // there.
    EXPECT_EQ(senderState, &g_moduleStateA);
}
