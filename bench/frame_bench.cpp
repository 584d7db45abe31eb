// A moving battle picture at desktop sizes: the camera turns and moves every frame, so the landscape is
// cast afresh, the tanks drawn and the heads-up display drawn over them. Times are given as ratios
// measured in the same run, which hold on a noisy machine: to a memcpy of the frame ("x_memcpy") and to
// the same frames drawn by the game thread alone ("x_one_thread"). Arguments: width, height, drawing
// threads, render scale, the layout of the landscape's image (0 rows, 1 padded rows, 2 columns). The most heap allocations a frame made after the first few is reported too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench/AllocationCount.h"
#include "bench/MovingScene.h"
#include "bench/Reference.h"
#include "platform/WorkerPool.h"

namespace korvane {
namespace {

// Frames drawn before the measurement: the first ones size the scratch and the projections.
constexpr int32_t kWarmFrames = 4;
// Frames timed per run of the comparison with one thread.
constexpr int32_t kComparedFrames = 8;

// Seconds per frame for `frames` frames from `first` on.
double secondsPerFrame(bench::MovingScene& scene, int32_t first, int32_t frames) {
    const bench::Clock::time_point start = bench::Clock::now();
    for (int32_t n = first; n < first + frames; ++n) scene.frame(n);
    return std::chrono::duration<double>(bench::Clock::now() - start).count() / frames;
}

void BM_MovingFrame(benchmark::State& state) {
    const auto width = static_cast<int32_t>(state.range(0)), height = static_cast<int32_t>(state.range(1));
    const auto threads = static_cast<int32_t>(state.range(2)), scale = static_cast<int32_t>(state.range(3));
    const auto layout = static_cast<Vterrain::ImageLayout>(state.range(4));
    WorkerPool pool(threads);
    bench::SceneHost host;
    host.m_workers = &pool;
    host.m_renderScale = scale;
    bench::MovingScene scene(host, width, height);
    if (!scene.ready()) return state.SkipWithError("no generated data in the data directory");
    scene.terrain()->setImageLayout(layout);
    for (int32_t n = 0; n < kWarmFrames; ++n) scene.frame(n);
    int32_t n = kWarmFrames;
    int64_t mostAllocations = 0;
    const bench::Clock::time_point start = bench::Clock::now();
    for (auto _ : state) {
        const int64_t before = bench::allocationsSoFar();
        scene.frame(n++);
        mostAllocations = std::max(mostAllocations, bench::allocationsSoFar() - before);
    }
    const double ours = std::chrono::duration<double>(bench::Clock::now() - start).count() /
                        static_cast<double>(state.iterations());
    // The references, in the same run: a memcpy of the frame, and the game thread alone on the same scene.
    std::vector<uint32_t> copy(static_cast<size_t>(scene.pixelCount()));
    const double memcpyTime = bench::secondsPerUnit(
        [&] {
            std::memcpy(copy.data(), scene.pixels(), copy.size() * sizeof(uint32_t));
            benchmark::DoNotOptimize(copy.data());
        },
        1);
    host.m_workers = nullptr;
    const double alone = secondsPerFrame(scene, n, kComparedFrames);
    host.m_workers = &pool;
    const double together = secondsPerFrame(scene, n + kComparedFrames, kComparedFrames);
    state.counters["x_memcpy"] = ours / memcpyTime;
    state.counters["x_one_thread"] = together / alone;
    state.counters["most_allocations_in_a_frame"] = static_cast<double>(mostAllocations);
}

// Width, height, threads, render scale, layout.
BENCHMARK(BM_MovingFrame)
    ->Args({1920, 1080, 1, 1, 1})
    ->Args({1920, 1080, 4, 1, 1})
    ->Args({1920, 1080, 8, 1, 1})
    ->Args({2560, 1440, 1, 1, 1})
    ->Args({2560, 1440, 4, 1, 1})
    ->Args({3840, 2160, 4, 2, 1})
    // The image's layouts side by side on one thread.
    ->Args({1920, 1080, 1, 1, 0})
    ->Args({1920, 1080, 1, 1, 2})
    ->Args({2560, 1440, 1, 1, 0})
    ->Args({2560, 1440, 1, 1, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane
