// The emulated screen's conversion of a whole frame into its 5-6-5 memory, plain and turned, at the
// game's two screen sizes, as a ratio to a plain 8-8-8 to 5-6-5 copy.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/Reference.h"
#include "platform/Screen.h"

namespace korvane {
namespace {

// A frame whose pixels all differ, depth byte included.
std::vector<uint32_t> sampleFrame(int32_t width, int32_t height) {
    std::vector<uint32_t> frame(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint32_t>(i * 2654435761u);
    return frame;
}

// One present of the whole frame through the raw path; arguments: width, screen turn in degrees.
void BM_ScreenConversion(benchmark::State& state) {
    const int32_t width = static_cast<int32_t>(state.range(0)), height = width * 4 / 3;
    const int32_t degrees = static_cast<int32_t>(state.range(1));
    const std::vector<uint32_t> frame = sampleFrame(width, height);
    Screen screen(degrees == 0 ? width : height, degrees == 0 ? height : width, degrees, true);
    const int32_t frameWidth = degrees == 0 ? width : height, frameHeight = degrees == 0 ? height : width;
    const bench::Clock::time_point start = bench::Clock::now();
    for (auto _ : state) {
        screen.paintRaw(frame.data(), frameWidth, frameHeight, Rect{0, 0, frameWidth, frameHeight});
        benchmark::ClobberMemory();
    }
    std::vector<uint16_t> memory(frame.size());
    bench::reportAgainstReference(state, start, int64_t{width} * height, [&] {
        bench::referenceConversion(frame.data(), memory.data(), static_cast<int32_t>(frame.size()));
        benchmark::DoNotOptimize(memory.data());
    }, int64_t{width} * height);
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_ScreenConversion)->Args({240, 0})->Args({240, 90})->Args({240, 270})->Args({480, 0});

}  // namespace
}  // namespace korvane
