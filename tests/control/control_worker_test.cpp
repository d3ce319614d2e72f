// The control with its command worker running: panel keys reach a DVR, the worker's viewer calls
// are made on the user-interface thread, and the control's window can go while a request or a
// name lookup hangs.
#include "tests/control/control_fixture.h"

#include "control/viewer_call_relay.h"
#include "dvrsim/dvr_server.h"
#include "tests/support/scripted_peer.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace ctltest {
namespace {

constexpr int kCamera1 = 5000;
constexpr int kCamera2 = 5001;
constexpr int kSelect1 = 5040;
const char* const kPage = "http://127.0.0.9/index.html";
const char* const kThreadEnd = "NALVWEB thd will be finished";

// Sends this process's standard output into a file for as long as it lives.
class StdoutCapture {
public:
    explicit StdoutCapture(std::string path) : m_path(std::move(path)) {
        std::fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        const int fd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(fd, STDOUT_FILENO);
        close(fd);
    }
    ~StdoutCapture() {
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
    }
    std::string Text() const {
        std::fflush(stdout);
        std::ifstream file(m_path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    std::string m_path;
    int m_saved;
};

class ControlWorkerTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        ASSERT_TRUE(m_dvr.start()) << m_dvr.error();
    }
    void TearDown() override {
        m_dvr.stop();
        ControlTest::TearDown();
    }

    // Params that name the simulator by its address, with its credentials.
    RecordingBag DvrParams() const { return LoopbackDvrParams(m_dvr.port()); }
    bool KeysArrived(size_t count) {
        return PumpUntil([&] { return m_dvr.keys().size() >= count; });
    }

    DvrServer m_dvr{DvrServerOptions{"127.0.0.1", 0, "admin", "1234", nullptr}};
};

TEST_F(ControlWorkerTest, ACameraKeyReachesTheDvrWithItsCodeAndTheCredentials) {
    RecordingBag params = DvrParams();
    EmbeddedControl control(kPage);
    ASSERT_EQ(control.Embed(params, m_frame.m_hWnd), S_OK);
    Click(control.PanelChild(kCamera1));
    ASSERT_TRUE(KeysArrived(1));
    EXPECT_EQ(m_dvr.keys(), (std::vector<std::uint8_t>{0xa1}));
    // The simulator counts a key only under its own credentials.
    const std::vector<std::string> log = m_dvr.log_lines();
    EXPECT_EQ(log.back(), "key 0xa1 Camera 1 user admin");
    control.Deactivate();
}

TEST_F(ControlWorkerTest, AnAddressThatWasNotFoundStillLeavesAPanelWhoseKeysWorkOnceItIsSet) {
    RecordingBag params = DvrParams();
    params.Set("strIpAddr", "nowhere.invalid");
    EmbeddedControl control(kPage);
    ASSERT_EQ(control.Embed(params, m_frame.m_hWnd), S_OK);
    EXPECT_EQ(MessageBoxes(), (std::vector<std::string>{"NALVWEB: Bad URL format"}));
    Click(control.PanelChild(kCamera1));
    // A release that sends nothing leaves no trace to wait for; give the worker ample time to
    // take its copy of the empty address before the page sets a new one.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    PumpUntil([&] { return std::chrono::steady_clock::now() >= until; });
    EXPECT_EQ(control.Put(DISPID_NALVWEB_STRIPADDR, Variant("127.0.0.1")), S_OK);
    Click(control.PanelChild(kCamera2));
    ASSERT_TRUE(KeysArrived(1));
    EXPECT_EQ(m_dvr.keys(), (std::vector<std::uint8_t>{0xa2}))
        << "nothing is sent while the address is empty";
    control.Deactivate();
}

// Watches the control window's messages from in front of the control's own procedure.
struct ViewerCallWatch {
    static inline WNDPROC previous = nullptr;
    static inline const DvrServer* dvr = nullptr;
    static inline std::thread::id uiThread;
    struct Seen {
        WPARAM dispid;
        bool onUiThread;
        size_t keysAtTheTime;
    };
    static inline std::vector<Seen> seen;

    static LRESULT Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_VIEWER_CALL)
            seen.push_back({wParam, std::this_thread::get_id() == uiThread, dvr->keys().size()});
        return CallWindowProcA(previous, hWnd, message, wParam, lParam);
    }
};

TEST_F(ControlWorkerTest, OneSelectHasTheUiThreadCallViewerMethodSeventeenBeforeItsKeyLeaves) {
    RecordingBag params = DvrParams();
    EmbeddedControl control(kPage);
    ASSERT_EQ(control.Embed(params, m_frame.m_hWnd), S_OK);
    const HWND window = control.Window();
    ViewerCallWatch::dvr = &m_dvr;
    ViewerCallWatch::uiThread = std::this_thread::get_id();
    ViewerCallWatch::seen.clear();
    ViewerCallWatch::previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ViewerCallWatch::Proc)));
    const size_t logBefore = ViewerLog().size();

    Click(control.PanelChild(kSelect1));
    ASSERT_TRUE(KeysArrived(1));
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ViewerCallWatch::previous));

    ASSERT_EQ(ViewerCallWatch::seen.size(), 1u);
    EXPECT_EQ(ViewerCallWatch::seen[0].dispid, 17u);
    EXPECT_TRUE(ViewerCallWatch::seen[0].onUiThread);
    EXPECT_EQ(ViewerCallWatch::seen[0].keysAtTheTime, 0u) << "the key waits for the viewer";
    const std::vector<std::string> log = ViewerLog();
    EXPECT_EQ(std::vector<std::string>(log.begin() + logBefore, log.end()),
              (std::vector<std::string>{"call 17"}));
    EXPECT_EQ(m_dvr.keys(), (std::vector<std::uint8_t>{0x13}));
    control.Deactivate();
}

TEST_F(ControlWorkerTest, DestroyingTheWindowCutsARequestToASilentPeerShort) {
    const HRESULT unloadBefore = CanUnload();
    nalvtest::ScriptedPeer peer(nalvtest::PeerScript::Silent());
    RecordingBag params = DvrParams();
    params.Set("iHttpPort", peer.port());
    EmbeddedControl control(kPage);
    ASSERT_EQ(control.Embed(params, m_frame.m_hWnd), S_OK);
    Click(control.PanelChild(kCamera1));
    ASSERT_TRUE(
        PumpUntil([&] { return peer.received_so_far(0).find("\r\n\r\n") != std::string::npos; }));

    StdoutCapture out(m_folder.File("stdout.txt"));
    const auto start = std::chrono::steady_clock::now();
    control.Deactivate();
    const auto took = std::chrono::steady_clock::now() - start;
    // The peer would keep the request waiting for its full five seconds; the stop does not.
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_NE(out.Text().find(kThreadEnd), std::string::npos) << "the thread ended inside the stop";
    // The peer's own thread notices the close a moment later, the more so on a loaded machine.
    EXPECT_TRUE(peer.received(0, std::chrono::seconds(2)).has_value())
        << "the connection is closed";
    control.Release();
    EXPECT_EQ(CanUnload(), unloadBefore) << "nothing of the control is left behind";
}

TEST_F(ControlWorkerTest, AWorkerStuckInALookupOutlivesTheWindowAndTheControl) {
    nalvtest::ScriptedPeer peer(nalvtest::PeerScript::CloseAtOnce());
    TestNames::Add("dvr.test", "127.0.0.1");
    RecordingBag params = DvrParams();
    params.Set("strIpAddr", "http://dvr.test:" + std::to_string(peer.port()) + "/");
    params.Set("iHttpPort", 80);
    EmbeddedControl control(kPage);
    ASSERT_EQ(control.Embed(params, m_frame.m_hWnd), S_OK);
    ASSERT_EQ(TestNames::Lookups("dvr.test"), 1);

    // The failed request makes the worker look the name up again, and that lookup hangs.
    TestNames::Block("dvr.test");
    Click(control.PanelChild(kCamera1));
    ASSERT_TRUE(PumpUntil([] { return TestNames::Lookups("dvr.test") == 2; }));

    StdoutCapture out(m_folder.File("stdout.txt"));
    control.Deactivate();
    EXPECT_EQ(control.Window(), nullptr);
    EXPECT_EQ(out.Text().find(kThreadEnd), std::string::npos) << "the stop gave up waiting";
    control.Release();
    EXPECT_EQ(control.Site().refs, 0) << "the container's objects go on its own thread";

    // Now the thread ends, releases what it was given and the control with it; the sanitizers
    // see to it that nothing was freed under it and nothing is left.
    TestNames::Unblock();
    EXPECT_TRUE(PumpUntil([&] { return out.Text().find(kThreadEnd) != std::string::npos; }));
    EXPECT_EQ(CanUnload(), S_FALSE) << "a module whose thread was abandoned stays loaded";
}

} // namespace
} // namespace ctltest
