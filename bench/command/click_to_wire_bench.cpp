// Click to wire: from CommandWorkerPost on the owner's thread until the key request's last byte
// has arrived at a loopback peer. Beside it libcurl, from curl_easy_perform until the same
// point for the same request on a fresh connection, and a bare connect-and-send of the worker's
// own request bytes as the floor.
#include "bench/net/bare_client.h"
#include "bench/net/curl_key_client.h"
#include "bench/net/key_request.h"
#include "bench/net/loopback_peer.h"
#include "command/command_worker.h"
#include "command/key_trace_log.h"
#include "tests/command/test_owner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using bench::Clock;

constexpr uint32_t kCamera1 = 5000; // its key is the benchmarks' KeyValue=0xa1

std::unique_ptr<bench::LoopbackPeer> g_peer;
std::unique_ptr<cmdtest::TestOwner> g_owner;
CommandWorker* g_worker = nullptr;
// The same with the key trace on, its lines written to /dev/null.
FILE* g_traceFile = nullptr;
std::unique_ptr<KeyTraceLog> g_traceLog;
std::unique_ptr<cmdtest::TestOwner> g_tracedOwner;
CommandWorker* g_tracedWorker = nullptr;
std::string g_request; // the worker's request bytes, sent as they are by the floor

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Each iteration starts the clock, has send() put a request on the wire, and stops the clock
// at the peer's moment; the peer has closed the connection before the next iteration begins.
template <typename Send>
void time_to_wire(benchmark::State& state, Send send) {
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool ok = send();
        const bench::PeerExchange seen = g_peer->next_exchange();
        if (!ok || !seen.complete) {
            state.SkipWithError("the request did not arrive");
            break;
        }
        state.SetIterationTime(seconds(seen.header_end - start));
    }
}

void wire_worker(benchmark::State& state) {
    time_to_wire(state, [] { return CommandWorkerPost(g_worker, kCamera1, kButtonReleased) == 0; });
    // The worker asks for a new address only after a failed request.
    if (!g_owner->Refreshes().empty())
        state.SkipWithError("a key request failed");
}

void wire_worker_traced(benchmark::State& state) {
    time_to_wire(state,
                 [] { return CommandWorkerPost(g_tracedWorker, kCamera1, kButtonReleased) == 0; });
    if (!g_tracedOwner->Refreshes().empty())
        state.SkipWithError("a key request failed");
}

void wire_curl(benchmark::State& state) {
    bench::CurlKeyClient curl(g_peer->port(), bench::kKeyPath, bench::kUser, bench::kPassword);
    time_to_wire(state, [&] { return curl.get(); });
}

void wire_bare(benchmark::State& state) {
    time_to_wire(state, [] {
        const int sockfd = bench::bare_connect_and_send(g_peer->port(), g_request);
        if (sockfd < 0)
            return false;
        bench::bare_finish(sockfd);
        return true;
    });
}

// The first key of each worker shows its request: the floor repeats the untraced one byte for
// byte, and the traced one must be the very same.
std::string first_request(std::unique_ptr<cmdtest::TestOwner>& owner, CommandWorker*& worker,
                          KeyTraceSink* trace) {
    cmdtest::Settings settings;
    settings.strIpAddr = bench::kLoopbackAddress;
    settings.iHttpPort = g_peer->port();
    settings.strUserID = bench::kUser;
    settings.strUserPWD = bench::kPassword;
    owner = std::make_unique<cmdtest::TestOwner>(settings);
    owner->SetTrace(trace);
    worker = new CommandWorker;
    if (CommandWorkerStart(worker, owner.get()) != 0 ||
        CommandWorkerPost(worker, kCamera1, kButtonReleased) != 0)
        return {};
    const std::string request = g_peer->next_exchange().request;
    return owner->Refreshes().empty() ? request : std::string();
}

bool start_workers() {
    g_request = first_request(g_owner, g_worker, nullptr);
    g_traceFile = std::fopen("/dev/null", "w");
    if (g_traceFile == nullptr)
        return false;
    g_traceLog = std::make_unique<KeyTraceLog>(g_traceFile);
    return !g_request.empty() &&
           first_request(g_tracedOwner, g_tracedWorker, g_traceLog.get()) == g_request;
}

void stop(CommandWorker*& worker) {
    if (worker != nullptr && CommandWorkerStop(worker) == 0)
        delete worker;
    worker = nullptr;
}

void stop_workers() {
    stop(g_worker);
    stop(g_tracedWorker);
    if (g_traceFile != nullptr)
        std::fclose(g_traceFile);
}

} // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    g_peer = std::make_unique<bench::LoopbackPeer>(bench::kKeyReply);
    if (!start_workers()) {
        std::fprintf(stderr, "click_to_wire_bench: a worker sent no key, or the traced one "
                             "another request, to the loopback peer\n");
        stop_workers();
        return 1;
    }
    benchmark::RegisterBenchmark("click_to_wire/worker", wire_worker)->UseManualTime();
    benchmark::RegisterBenchmark("click_to_wire/worker_traced", wire_worker_traced)
        ->UseManualTime();
    benchmark::RegisterBenchmark("click_to_wire/curl", wire_curl)->UseManualTime();
    benchmark::RegisterBenchmark("click_to_wire/bare", wire_bare)->UseManualTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stop_workers();
    g_peer.reset();
    curl_global_cleanup();
    return 0;
}
