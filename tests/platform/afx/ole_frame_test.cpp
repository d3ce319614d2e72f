// The property frame in a real window: SDL against Xvfb, started on a display number it picks.
#include "tests/platform/afx/ole_fixture.h"
#include "tests/support/xvfb_server.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the timer saw of the frame while it was up, before it pressed OK.
struct FrameSeen {
    HWND owner = nullptr;
    char title[128] = {};
    int exchangesWhileShown = -1;
    OleTestProbe* probe = nullptr;
    std::string screenshot;
    bool written = false;
} g_seen;

// Timer callback that runs while DoVerb is inside its modal loop. Until a window other than the
// owner is active it returns and leaves the timer running, so it tries again at the next 50 ms
// tick. Once the frame is up it stops the timer first, so that the reading and the press happen
// once.
void PressOkOnTheFrame(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    const HWND active = GetActiveWindow();
    if (active == nullptr || active == g_seen.owner)
        return;
    KillTimer(hwnd, id);
    GetWindowTextA(active, g_seen.title, sizeof g_seen.title);
    g_seen.exchangesWhileShown = g_seen.probe->pageExchanges;
    g_seen.written = DisplayWriteScreenshot(active, g_seen.screenshot.c_str()) != FALSE;
    // Posted rather than sent, so the callback returns before the frame handles OK and closes.
    PostMessageA(active, WM_COMMAND, IDOK, 0);
}

class OleFrameTest : public OleTest {
protected:
    OleFrameTest() { m_displayKind = DISPLAY_SDL; }
    void SetUp() override {
        if (!m_server.Start("800x600x24"))
            GTEST_SKIP() << "Xvfb is not installed";
        // DISPLAY must name the new server before the base SetUp opens the SDL display.
        setenv("DISPLAY", m_server.Display().c_str(), 1);
        OleTest::SetUp();
    }
    void TearDown() override {
        // A skipped SetUp never reached the base class, so there is no frame, folder or display to
        // take down.
        if (IsSkipped())
            return;
        OleTest::TearDown();
        DisplayClose();
    }

    nalvtest::XvfbServer m_server;
};

TEST_F(OleFrameTest, ThePropertiesVerbRunsAModalFrameWithThePageAndOkAppliesIt) {
    IOleObject* object = NewControl<IOleObject>(IID_IOleObject);
    ASSERT_NE(object, nullptr);
    g_seen = FrameSeen{};
    g_seen.owner = m_frame.m_hWnd;
    g_seen.probe = m_probe;
    g_seen.screenshot = m_folder.File("frame.png");
    // The timer has to be running before DoVerb, which does not return until the frame closes.
    ASSERT_NE(SetTimer(m_frame.m_hWnd, 1, 50, &PressOkOnTheFrame), 0u);

    const RECT position{0, 0, 50, 50};
    EXPECT_EQ(object->DoVerb(OLEIVERB_PROPERTIES, nullptr, nullptr, 0, m_frame.m_hWnd, &position),
              S_OK);
    EXPECT_STREQ(g_seen.title, "OleTest Control Properties");
    EXPECT_EQ(g_seen.exchangesWhileShown, 1) << "the page filled its controls once";
    EXPECT_EQ(m_probe->pageExchanges, 2) << "OK applied the page";
    EXPECT_TRUE(g_seen.written);
    EXPECT_EQ(CanUnload(), S_FALSE) << "only the control is left";
    object->Release();
    EXPECT_EQ(CanUnload(), S_OK);
}

} // namespace
