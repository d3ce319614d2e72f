// One whole key exchange with a loopback peer, from the call until it returns: the request, a
// short 200 reply with Content-Length, and the close. HttpGet beside libcurl on a fresh
// connection, and bare exchanges of the same bytes as the floor: one that reads the reply as it
// comes, one that reads its header a byte per select and receive as HttpGet does, and one that
// peeks at what has arrived and then takes exactly the header, which would keep HttpGet's
// reads of the socket the same with far fewer calls.
#include "bench/net/bare_client.h"
#include "bench/net/curl_key_client.h"
#include "bench/net/key_request.h"
#include "bench/net/loopback_peer.h"
#include "net/http_client.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using bench::Clock;

std::unique_ptr<bench::LoopbackPeer> g_peer;
std::string g_request; // HttpGet's request bytes, sent as they are by the bare exchanges

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Times the call, then waits until the peer has closed, so that exchanges never overlap.
template <typename Call>
void time_exchanges(benchmark::State& state, Call call) {
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool ok = call();
        const auto end = Clock::now();
        const bench::PeerExchange seen = g_peer->next_exchange();
        if (!ok || !seen.complete) {
            state.SkipWithError("the exchange failed");
            break;
        }
        state.SetIterationTime(seconds(end - start));
    }
}

void exchange_http_get(benchmark::State& state) {
    char reply[2048];
    time_exchanges(state, [&] {
        return HttpGet(bench::kKeyPath, bench::kLoopbackAddress, g_peer->port(), bench::kUser,
                       bench::kPassword, reply, sizeof reply, nullptr, 0) == bench::kKeyReplyLength;
    });
}

void exchange_curl(benchmark::State& state) {
    bench::CurlKeyClient curl(g_peer->port(), bench::kKeyPath, bench::kUser, bench::kPassword);
    time_exchanges(state, [&] { return curl.get(); });
}

void exchange_bare(benchmark::State& state, bench::HeaderRead mode) {
    time_exchanges(state, [&] {
        return bench::bare_exchange(g_peer->port(), g_request, bench::kKeyReplyLength, mode);
    });
}

// The first exchange of a fresh peer shows HttpGet's request, which the bare exchanges repeat.
bool capture_request() {
    char reply[2048];
    if (HttpGet(bench::kKeyPath, bench::kLoopbackAddress, g_peer->port(), bench::kUser,
                bench::kPassword, reply, sizeof reply, nullptr, 0) <= 0)
        return false;
    g_request = g_peer->next_exchange().request;
    return !g_request.empty();
}

} // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    g_peer = std::make_unique<bench::LoopbackPeer>(bench::kKeyReply);
    if (!capture_request()) {
        std::fprintf(stderr, "key_exchange_bench: no exchange with the loopback peer\n");
        return 1;
    }
    benchmark::RegisterBenchmark("key_exchange/http_get", exchange_http_get)->UseManualTime();
    benchmark::RegisterBenchmark("key_exchange/curl", exchange_curl)->UseManualTime();
    benchmark::RegisterBenchmark("key_exchange/bare_bulk", exchange_bare, bench::HeaderRead::bulk)
        ->UseManualTime();
    benchmark::RegisterBenchmark("key_exchange/bare_bytewise", exchange_bare,
                                 bench::HeaderRead::bytewise)
        ->UseManualTime();
    benchmark::RegisterBenchmark("key_exchange/bare_peek", exchange_bare, bench::HeaderRead::peek)
        ->UseManualTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_peer.reset();
    curl_global_cleanup();
    return 0;
}
