// The control made and destroyed a hundred times in three runs: with nothing in flight, with a
// request hanging on a silent DVR, and with the worker waiting for 1 Select's viewer call. Every
// stop ends its worker within the stop's bound and nothing of the control is left behind.
#include "panel/panel_event.h"
#include "tests/control/control_fixture.h"
#include "tests/support/scripted_peer.h"
#include "tests/support/viewer_module.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>

namespace ctltest {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What is in flight when the window goes; a third of the hundred cycles each.
enum class InFlight { Nothing, HangingRequest, ViewerCall };
constexpr int kCycles = 34;

class TeardownCycles : public ControlTest, public ::testing::WithParamInterface<InFlight> {};

TEST_P(TeardownCycles, ControlsComeAndGoWithoutLeftovers) {
    const InFlight inFlight = GetParam();
    const HRESULT unloadBefore = CanUnload();
    nalvtest::ScriptedPeer peer(nalvtest::PeerScript::Silent());
    // Each viewer streams from a camera that accepts and never sends a picture.
    nalvtest::ScriptedPeer hanging_stream(nalvtest::PeerScript::Silent());
    nalvtest::StreamViewerFrom(hanging_stream.port());
    RecordingBag params = LoopbackDvrParams(peer.port());

    milliseconds longest{0};
    milliseconds total{0};
    size_t requests = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        EmbeddedControl control("http://127.0.0.9/index.html");
        ASSERT_EQ(control.Embed(params, m_frame.m_hWnd), S_OK) << "cycle " << cycle;
        const HWND window = control.Window();
        if (inFlight == InFlight::HangingRequest) {
            // Camera 1's request reaches the peer, which never answers it.
            SendMessageA(window, WM_PANEL_EVENT, 5000, 2);
            SendMessageA(window, WM_PANEL_EVENT, 5000, 3);
            ASSERT_TRUE(PumpUntil([&] {
                return peer.received_so_far(requests).find("\r\n\r\n") != std::string::npos;
            })) << "cycle "
                << cycle;
            ++requests;
        } else if (inFlight == InFlight::ViewerCall) {
            // 1 Select: the worker asks this thread for method 17 and waits; the call stays
            // unserved because nothing is pumped before the window goes.
            SendMessageA(window, WM_PANEL_EVENT, 5040, 2);
            SendMessageA(window, WM_PANEL_EVENT, 5040, 3);
            Sleep(20);
        }
        const auto start = Clock::now();
        control.Deactivate();
        const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
        EXPECT_EQ(control.Window(), nullptr);
        control.Release();
        Pump();
        longest = std::max(longest, took);
        total += took;
        // A stop that gave up would keep the module loaded from then on.
        ASSERT_EQ(CanUnload(), unloadBefore) << "cycle " << cycle << " left something behind";
    }
    for (size_t i = 0; i < requests; ++i)
        EXPECT_TRUE(peer.received(i, milliseconds(1000)).has_value()) << "connection " << i;
    std::cout << "[teardown] " << static_cast<int>(inFlight) << ": " << kCycles << " cycles, "
              << requests << " with a hanging request; stop longest " << longest.count()
              << " ms, mean " << total.count() / kCycles << " ms\n";
}

std::string InFlightName(const ::testing::TestParamInfo<InFlight>& info) {
    switch (info.param) {
    case InFlight::Nothing:
        return "Nothing";
    case InFlight::HangingRequest:
        return "HangingRequest";
    case InFlight::ViewerCall:
        return "ViewerCall";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Cycles, TeardownCycles,
                         ::testing::Values(InFlight::Nothing, InFlight::HangingRequest,
                                           InFlight::ViewerCall),
                         InFlightName);

} // namespace
} // namespace ctltest
