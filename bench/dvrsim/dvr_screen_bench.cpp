// What one frame of the simulator's video costs: the screen drawn for a state and encoded as the
// stream sends it, on one thread, as the feed's thread does once a frame for all watchers.
#include "dvrsim/dvr_model.h"
#include "dvrsim/jpeg_encoder.h"
#include "dvrsim/screen_renderer.h"
#include "dvrsim/video_frame.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>

namespace {

void render_and_encode(benchmark::State& bench, std::initializer_list<std::uint8_t> keys) {
    const DvrTime start = local_now();
    DvrModel model(start);
    for (const std::uint8_t code : keys)
        model.press(code, start);
    ScreenRenderer screen(704, 480);
    JpegEncoder encoder;
    std::uint64_t number = 0;
    std::size_t bytes = 0;
    for (auto _ : bench) {
        ++number;
        // Each frame a little later, so the moving shapes and the clock change as they do live.
        const DvrState state = model.state(start + std::chrono::milliseconds(40 * number));
        const unsigned char* pixels = screen.draw(state);
        const std::string jpeg = encoder.encode(pixels, screen.width(), screen.height(),
                                                screen.stride(), frame_comment(number, 0));
        const VideoFrame frame = make_video_frame(number, 0, jpeg);
        bytes += frame.part.size();
        benchmark::DoNotOptimize(frame.part.data());
    }
    bench.counters["bytes_per_frame"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(number));
}

// One camera full screen: the view a user watches most.
void BM_RenderEncodeSingle(benchmark::State& bench) {
    render_and_encode(bench, {0xa3});
}

// Sixteen cameras with their labels and times, the search menu over them and playback running:
// the most the screen draws.
void BM_RenderEncodeBusiest(benchmark::State& bench) {
    render_and_encode(bench, {0xb1, 0xb1, 0xaf, 0xaa, 0xac, 0xa9});
}

} // namespace

BENCHMARK(BM_RenderEncodeSingle)->Name("screen/single");
BENCHMARK(BM_RenderEncodeBusiest)->Name("screen/busiest");
