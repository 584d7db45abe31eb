// Costs of the fixed-point primitives every frame leans on.
#include <benchmark/benchmark.h>

#include "runtime/Fixed.h"

namespace korvane {
namespace {

// The input advances as v * 3 + 1, masked to its low 40 bits, so each call gets a fresh
// non-negative value below 2^40; from 12345 the next is 37036.
void BM_sqrt15(benchmark::State& state) {
    int64_t v = 12345;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sqrt15(v));
        v = (v * 3 + 1) & 0xFFFFFFFFFF;
    }
}
BENCHMARK(BM_sqrt15);

void BM_arcTan2(benchmark::State& state) {
    V v;
    int32_t a = 1000, b = -7000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(v.arcTan2(a, b));
        // a and b step by different amounts, so over many iterations the argument pair keeps
        // moving between quadrants.
        a += 977;
        b -= 311;
    }
}
BENCHMARK(BM_arcTan2);

void BM_sineLookup(benchmark::State& state) {
    // Called once before the timed loop, so any set-up work it does stays out of the measured
    // cost.
    sineTable();
    int32_t angle = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sinFixed(angle) + cosFixed(angle));
        angle += 123;
    }
}
BENCHMARK(BM_sineLookup);

void BM_random(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(random());
}
BENCHMARK(BM_random);

}  // namespace
}  // namespace korvane
