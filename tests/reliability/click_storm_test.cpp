// Ten thousand clicks while the DVR keeps the worker waiting: every post returns while the
// request still hangs, no more than the queue holds goes out afterwards, and once the DVR
// answers the keys flow again in the order clicked, none twice.
#include "panel/panel_event.h"
#include "tests/control/control_fixture.h"
#include "tests/support/scripted_peer.h"
#include "tests/support/viewer_module.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

namespace ctltest {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::nanoseconds;

constexpr int kClicks = 10000;
constexpr int kPressed = 2;
constexpr int kReleased = 3;

// The key code a connection asked for, or -1 when it carried none.
int KeyCode(const std::string& request) {
    const std::string field = "KeyValue=0x";
    const size_t at = request.find(field);
    if (at == std::string::npos)
        return -1;
    return std::stoi(request.substr(at + field.size(), 2), nullptr, 16);
}

class ClickStorm : public ControlTest {};

TEST_F(ClickStorm, PostsNeverWaitForASilentDvrAndKeysFlowAgainInOrder) {
    // The first request meets silence; every later connection is answered at once.
    nalvtest::ScriptedPeer peer(std::vector<nalvtest::PeerScript>{
        nalvtest::PeerScript::Silent(),
        nalvtest::PeerScript::Reply("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")});
    nalvtest::ScriptedPeer hanging_stream(nalvtest::PeerScript::Silent());
    nalvtest::StreamViewerFrom(hanging_stream.port());
    RecordingBag params = LoopbackDvrParams(peer.port());
    EmbeddedControl control("http://127.0.0.9/index.html");
    ASSERT_EQ(control.Embed(params, m_frame.m_hWnd), S_OK);
    const HWND window = control.Window();

    // Camera 4 starts the request that hangs.
    SendMessageA(window, WM_PANEL_EVENT, 5003, kPressed);
    SendMessageA(window, WM_PANEL_EVENT, 5003, kReleased);
    ASSERT_TRUE(
        PumpUntil([&] { return peer.received_so_far(0).find("\r\n\r\n") != std::string::npos; }));

    // Cameras 1 and 2 in turn, so that no two presses make a double click.
    std::vector<nanoseconds> posts;
    posts.reserve(2 * kClicks);
    for (int i = 0; i < kClicks; ++i) {
        const WPARAM id = i % 2 == 0 ? 5000 : 5001;
        for (int kind : {kPressed, kReleased}) {
            const auto start = Clock::now();
            SendMessageA(window, WM_PANEL_EVENT, id, kind);
            posts.push_back(Clock::now() - start);
        }
    }
    // The storm ended while the worker was still inside its first request.
    EXPECT_EQ(peer.connections(), 1u);
    EXPECT_FALSE(peer.received(0, std::chrono::milliseconds(0)).has_value());

    // Once the silence times out, what the queue kept goes out; then three new keys follow.
    ASSERT_TRUE(peer.received(0, std::chrono::seconds(8)).has_value());
    ASSERT_TRUE(PumpUntil([&] {
        const size_t n = peer.connections();
        return n > 1 && peer.received(n - 1, std::chrono::milliseconds(0)).has_value() &&
               peer.connections() == n;
    }));
    Sleep(300);
    const size_t queued = peer.connections() - 1;
    for (WPARAM id : {5005, 5006, 5007}) {
        SendMessageA(window, WM_PANEL_EVENT, id, kPressed);
        SendMessageA(window, WM_PANEL_EVENT, id, kReleased);
    }
    ASSERT_TRUE(PumpUntil([&] { return peer.connections() == 1 + queued + 3; }));

    std::vector<int> codes;
    for (size_t i = 0; i < peer.connections(); ++i)
        codes.push_back(KeyCode(peer.received(i).value_or("")));
    control.Deactivate();
    control.Release();

    ASSERT_EQ(codes.front(), 0xa4);
    // Ten queued events are at most five clicks, and they alternate as they were clicked.
    EXPECT_GE(queued, 1u);
    EXPECT_LE(queued, 5u);
    for (size_t i = 2; i <= queued; ++i)
        EXPECT_NE(codes[i], codes[i - 1]) << "a key went out twice at " << i;
    for (size_t i = 1; i <= queued; ++i)
        EXPECT_TRUE(codes[i] == 0xa1 || codes[i] == 0xa2) << i;
    EXPECT_EQ(std::vector<int>(codes.end() - 3, codes.end()), (std::vector<int>{0xa6, 0xa7, 0xa8}));

    std::sort(posts.begin(), posts.end());
    std::cout << "[storm] " << posts.size() << " posts: median " << posts[posts.size() / 2].count()
              << " ns, max " << posts.back().count() << " ns; keys sent from the queue afterwards "
              << queued << "\n";
}

} // namespace
} // namespace ctltest
