// Misbehaving DVRs, against the HTTP client alone, the command worker and the whole container:
// what the client makes of each, whether the worker asks for the address again, that the next
// key still goes out, that the panel's clock keeps ticking while the worker waits, and that the
// program ends cleanly at the script's end.
#include "net/http_client.h"
#include "tests/command/started_worker.h"
#include "tests/command/test_owner.h"
#include "tests/reliability/child_program.h"
#include "tests/reliability/dvr_faults.h"
#include "tests/support/full_backlog_peer.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/png_reader.h"
#include "tests/support/scripted_peer.h"
#include "tests/support/viewer_module.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

namespace reltest {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr char kKeyPath[] = "/cgi-bin/admin/k7tzkeyctrl.cgi?KeyValue=0xa1";

// The fault's peer, whichever kind it is, and the port it answers on.
struct FaultPeer {
    explicit FaultPeer(const DvrFault& fault) {
        switch (fault.peer) {
        case DvrFault::Peer::Scripted:
            scripted = std::make_unique<nalvtest::ScriptedPeer>(std::vector<nalvtest::PeerScript>{
                fault.script, nalvtest::PeerScript::Reply(OkReply())});
            port = scripted->port();
            break;
        case DvrFault::Peer::Refused:
            port = nalvtest::UnusedLoopbackPort();
            break;
        case DvrFault::Peer::Backlog:
            backlog = std::make_unique<nalvtest::FullBacklogPeer>();
            port = backlog->port();
            break;
        }
    }
    std::unique_ptr<nalvtest::ScriptedPeer> scripted;
    std::unique_ptr<nalvtest::FullBacklogPeer> backlog;
    int port = 0;
};

std::string CaseName(const ::testing::TestParamInfo<DvrFault>& info) {
    return info.param.name;
}

class ClientMeetsFault : public ::testing::TestWithParam<DvrFault> {};

TEST_P(ClientMeetsFault, GivesTheExpectedResultWithinItsBound) {
    const DvrFault& fault = GetParam();
    FaultPeer peer(fault);
    if (fault.peer == DvrFault::Peer::Backlog) {
        ASSERT_TRUE(peer.backlog->full());
    }
    char buffer[2048];
    const auto start = Clock::now();
    const int result =
        HttpGet(kKeyPath, "127.0.0.1", peer.port, "admin", "pw", buffer, sizeof buffer, nullptr, 0);
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    if (fault.result == kAnswered) {
        EXPECT_GT(result, 0);
    } else {
        EXPECT_EQ(result, fault.result);
    }
    EXPECT_LE(result, static_cast<int>(sizeof buffer));
    std::cout << "[fault] " << fault.name << " HttpGet=" << result << " in " << took.count()
              << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Faults, ClientMeetsFault, ::testing::ValuesIn(DvrFaults()), CaseName);

class WorkerMeetsFault : public ::testing::TestWithParam<DvrFault> {};

// A failed exchange, and only a failed one, makes the worker ask its owner to look the DVR's
// address up again before it takes the next key.
TEST_P(WorkerMeetsFault, RefreshesTheAddressExactlyWhenTheExchangeFailed) {
    const DvrFault& fault = GetParam();
    FaultPeer peer(fault);
    cmdtest::Settings settings;
    settings.iHttpPort = peer.port;
    cmdtest::TestOwner owner(settings);
    cmdtest::StartedWorker worker(owner);
    worker.Click(5000);
    worker.Click(5001);
    // The second key's snapshot is taken once the first key is done with, refresh included.
    const auto deadline = Clock::now() + fault.holds + std::chrono::seconds(5);
    while (owner.Snapshots() < 2 && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(5));
    ASSERT_GE(owner.Snapshots(), 2u) << "the worker never took the next key";

    const std::vector<size_t> refreshes = owner.Refreshes();
    const bool refreshed = !refreshes.empty() && refreshes.front() == 1;
    EXPECT_EQ(refreshed, fault.result != kAnswered);
    if (peer.scripted) {
        const std::optional<std::string> second = peer.scripted->received(1);
        ASSERT_TRUE(second.has_value()) << "the key after the fault never came";
        EXPECT_NE(second->find("KeyValue=0xa2"), std::string::npos) << *second;
    }
    std::cout << "[worker] " << fault.name << " refresh=" << (refreshed ? "yes" : "no") << "\n";
}

INSTANTIATE_TEST_SUITE_P(Faults, WorkerMeetsFault, ::testing::ValuesIn(DvrFaults()), CaseName);

// The clock's rectangle of a panel screenshot, row by row.
std::vector<uint32_t> ClockPixels(const std::string& path) {
    PngImage image;
    if (!ReadPng(path.c_str(), &image) || image.width < 908 || image.height < 83)
        return {};
    std::vector<uint32_t> pixels;
    for (int y = 28; y < 83; ++y) {
        for (int x = 748; x < 908; ++x)
            pixels.push_back(image.pixels[static_cast<size_t>(y * image.width + x)]);
    }
    return pixels;
}

class PanelMeetsFault : public ::testing::TestWithParam<DvrFault> {};

TEST_P(PanelMeetsFault, StaysResponsiveSendsTheNextKeyAndEndsCleanly) {
    const DvrFault& fault = GetParam();
    FaultPeer peer(fault);
    ProgramFolder folder;
    for (const ChildResult& registered : folder.RegisterModules())
        ASSERT_EQ(registered.exit_code, 0) << registered.err;
    // The viewer streams from a camera of its own, so that the peer sees only the keys.
    nalvtest::ScriptedPeer hanging_stream(nalvtest::PeerScript::Silent());
    ASSERT_EQ(folder
                  .Nalvweb({"viewer", "stream-address",
                            nalvtest::ViewerStreamAddress(hanging_stream.port())})
                  .exit_code,
              0);
    const std::string page =
        folder.Write("page.html", ControlPage("127.0.0.1", peer.port, "admin", "pw"));
    const std::string before = folder.File("before.png");
    const std::string during = folder.File("during.png");
    // Camera 1 meets the fault; Camera 2 goes out once the worker is free again. The two shots
    // are taken while the first request is still held for the slow faults.
    const int waitOut = static_cast<int>(std::max<long>(0, fault.holds.count() - 1400)) + 300;
    const int scriptWaits = 200 + 1200 + waitOut + 1500;
    const std::string script =
        folder.Write("script.txt", "click 5000\nwait 200\nscreenshot " + before +
                                       "\nwait 1200\nscreenshot " + during + "\nwait " +
                                       std::to_string(waitOut) + "\nclick 5001\nwait 1500\nquit\n");

    const ChildResult run =
        folder.Nalvweb({"open", page, "--headless", "--script", script}, std::chrono::seconds(40));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("NALVWEB thd will be finished"), std::string::npos)
        << "the worker ended by itself at the stop:\n"
        << run.out;

    const std::vector<uint32_t> clockBefore = ClockPixels(before);
    const std::vector<uint32_t> clockDuring = ClockPixels(during);
    ASSERT_FALSE(clockBefore.empty());
    ASSERT_FALSE(clockDuring.empty());
    EXPECT_NE(clockBefore, clockDuring) << "the clock stood still while the worker waited";

    if (peer.scripted) {
        const std::string first = peer.scripted->received_so_far(0);
        EXPECT_NE(first.find("KeyValue=0xa1"), std::string::npos) << first;
        const std::optional<std::string> second = peer.scripted->received(1);
        ASSERT_TRUE(second.has_value()) << "the key after the fault never came";
        EXPECT_NE(second->find("KeyValue=0xa2"), std::string::npos) << *second;
        EXPECT_EQ(peer.scripted->connections(), 2u);
    }
    std::cout << "[panel] " << fault.name << " exit=" << run.exit_code << " ran "
              << run.elapsed.count() << " ms for " << scriptWaits << " ms of script waits\n";
}

INSTANTIATE_TEST_SUITE_P(Faults, PanelMeetsFault, ::testing::ValuesIn(DvrFaults()), CaseName);

} // namespace
} // namespace reltest
