// Plain reference loops of the pixel jobs, and the ratio of a benchmark's cost to one of them measured
// in the same run: a ratio holds on a noisy machine where an absolute time does not.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace korvane::bench {

using Clock = std::chrono::steady_clock;

// 8-8-8 frame pixels to 5-6-5, one row after another, no rotation or clipping.
inline void referenceConversion(const uint32_t* frame, uint16_t* memory, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t p = frame[i];
        memory[i] = static_cast<uint16_t>(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
    }
}

// A 64 x 64-texture span with a depth test per pixel, the affine stepping of the rasterizer.
inline void referenceSpan(uint32_t* pixels, uint16_t* depth, const int32_t* texels, int32_t count, int32_t z,
                          int32_t u, int32_t v, int32_t dz, int32_t du, int32_t dv) {
    for (int32_t i = 0; i < count; ++i) {
        if (z < depth[i]) {
            depth[i] = static_cast<uint16_t>(z);
            pixels[i] = static_cast<uint32_t>(texels[((v >> 10) & 0xFC0) | ((u >> 16) & 63)]) & 0xFFFFFF;
        }
        z += dz, u += du, v += dv;
    }
}

// Seconds per unit of `job`, run until at least 20 ms have passed; the job does `units` units per call.
template <class Job>
double secondsPerUnit(Job&& job, int64_t units) {
    int64_t calls = 0;
    const Clock::time_point start = Clock::now();
    Clock::duration spent{};
    while (spent < std::chrono::milliseconds(20)) {
        job();
        ++calls;
        spent = Clock::now() - start;
    }
    return std::chrono::duration<double>(spent).count() / static_cast<double>(calls * units);
}

// Times the benchmark loop from `start` and reports its cost per unit as a ratio to the reference job's,
// in the counter "x_reference" (2.0 = twice the reference loop's time per unit).
template <class Job>
void reportAgainstReference(benchmark::State& state, Clock::time_point start, int64_t unitsPerIteration,
                            Job&& reference, int64_t referenceUnits) {
    const double ours = std::chrono::duration<double>(Clock::now() - start).count() /
                        static_cast<double>(state.iterations() * unitsPerIteration);
    state.counters["x_reference"] = ours / secondsPerUnit(reference, referenceUnits);
}

// The span reference over a whole frame of w x h pixels, with a texture that differs in every texel.
struct SpanReference {
    SpanReference(int32_t width, int32_t height)
        : width(width), height(height), pixels(static_cast<size_t>(width) * height),
          depth(static_cast<size_t>(width) * height), texels(64 * 64) {
        for (uint32_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<int32_t>(i * 2654435761u);
    }
    void operator()() {
        for (uint16_t& d : depth) d = 0x7FFF;
        for (int32_t y = 0; y < height; ++y) {
            referenceSpan(pixels.data() + static_cast<size_t>(y) * width, depth.data() + static_cast<size_t>(y) * width,
                          texels.data(), width, 0x100 + y, y << 14, y << 17, 1, 0x6000, 0x1000);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    int32_t width, height;
    std::vector<uint32_t> pixels;
    std::vector<uint16_t> depth;
    std::vector<int32_t> texels;
};

}  // namespace korvane::bench
