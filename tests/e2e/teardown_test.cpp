// Tearing the control down while its worker waits on a DVR that accepted the key request and
// never answers: nalvweb still ends soon after it is told to, by the script's end or by a
// signal, instead of waiting out the request.
#include "dvrsim/control_page.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/scripted_peer.h"
#include "tests/support/viewer_module.h"

#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr char kPassword[] = "hang-0n-42";
// Far below the client's own 5-second waits: the stop cuts the request short.
constexpr auto kStopBound = std::chrono::milliseconds(3000);

class TearDownWhileWaiting : public e2e::EndToEnd {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        forbid(kPassword);
        register_modules();
        // The viewer streams from a camera that never sends a picture, so that the silent DVR
        // sees only the key request.
        ASSERT_EQ(nalvweb({"viewer", "stream-address",
                           nalvtest::ViewerStreamAddress(hanging_stream_.port())})
                      .exit_code,
                  0);
        std::vector<PageParam> params = control_params("admin", kPassword);
        for (PageParam& param : params) {
            if (param.name == "strIpAddr")
                param.value = "127.0.0.1:" + std::to_string(peer_.port());
        }
        page_ = write_file("silent.html", build_control_page(params));
    }

    // Waits until the key request has reached the silent peer; the moment it did.
    std::chrono::steady_clock::time_point request_in_flight() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (peer_.received_so_far(0).find("KeyValue=0xa1") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_NE(peer_.received_so_far(0).find("KeyValue=0xa1"), std::string::npos)
            << "the request never arrived";
        return std::chrono::steady_clock::now();
    }

    nalvtest::ScriptedPeer peer_{nalvtest::PeerScript::Silent()};
    nalvtest::ScriptedPeer hanging_stream_{nalvtest::PeerScript::Silent()};
    std::string page_;
};

TEST_F(TearDownWhileWaiting, TheScriptsEndStopsTheWorkerInTime) {
    const std::string script = write_file("end.script", "click 5000\nwait 300\n");
    const pid_t pid = spawn({"open", page_, "--headless", "--script", script});
    const auto in_flight = request_in_flight();
    const e2e::Outcome run = finish(pid);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_LT(std::chrono::steady_clock::now() - in_flight, kStopBound);
    EXPECT_TRUE(e2e::contains(run.out, "NALVWEB thd will be finished"));
}

TEST_F(TearDownWhileWaiting, ASignalStopsTheWorkerInTime) {
    const std::string script = write_file("long.script", "click 5000\nwait 60000\n");
    const pid_t pid = spawn({"open", page_, "--headless", "--script", script});
    request_in_flight();
    const auto signalled = std::chrono::steady_clock::now();
    kill(pid, SIGTERM);
    const e2e::Outcome run = finish(pid);
    EXPECT_EQ(run.exit_code, 128 + SIGTERM) << run.err;
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, kStopBound);
    EXPECT_TRUE(e2e::contains(run.out, "NALVWEB thd will be finished"));
}

} // namespace
