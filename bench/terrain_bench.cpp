// Costs of the landscape: reading the map "layout", building its heights, the style search along a row,
// and full terrain renders at the game's two screen sizes from several cameras.
#include <benchmark/benchmark.h>

#include "bench/Reference.h"
#include "engine3d/Vterrain.h"
#include "runtime/DirectoryHost.h"
#include "runtime/Runtime.h"
#include "vector/MapQuery.h"
#include "vector/Vswf.h"

namespace korvane {
namespace {

constexpr int32_t kUnit = 65536;

// The ground kind the level set-up gives a style, from which of its colour's components are non-zero.
int32_t groundKind(int32_t colour) {
    static const int32_t byMask[8] = {5, 0, 2, 1, 4, 3, 6, 5};
    return byMask[((colour & 0xFF) ? 1 : 0) | ((colour & 0xFF00) ? 2 : 0) | ((colour & 0xFF0000) ? 4 : 0)];
}

Ref<VpolyTerrain> readLayout() {
    Ref<VpolyTerrain> map = make<VpolyTerrain>();
    make<Vswf>()->loadMap(map, "layout", 512, 512, 13007, 64, 0);
    return map;
}

// The map and library as a level uses them, loaded once from the data directory.
struct Level {
    Level() : host(KORVANE_DATA_DIR) {
        setHost(&host);
        resetRuntime();
        map = readLayout();
        library = make<Vilib>(nullptr, "app");
        map->setStyleColour(0, map->m_styleColour[1]);
        for (int32_t s = 0; s < map->m_styleCount; ++s) map->setStyleTexture(s, library, groundKind(map->m_styleColour[s]));
        map->buildHeights();
    }
    bool ready() const { return map->m_styleCount > 1; }

    DirectoryHost host;
    Ref<VpolyTerrain> map;
    Ref<Vilib> library;
};

Level& level() {
    static Level loaded;
    return loaded;
}

void BM_readLayout(benchmark::State& state) {
    if (!level().ready()) return state.SkipWithError("no layout in the data directory");
    for (auto _ : state) benchmark::DoNotOptimize(readLayout()->m_styleCount);
}
BENCHMARK(BM_readLayout)->Unit(benchmark::kMillisecond);

void BM_buildHeights(benchmark::State& state) {
    if (!level().ready()) return state.SkipWithError("no layout in the data directory");
    for (auto _ : state) level().map->buildHeights();
}
BENCHMARK(BM_buildHeights)->Unit(benchmark::kMillisecond);

// One row of the map, four queries per map pixel, left to right.
void BM_styleAtAlongRow(benchmark::State& state) {
    if (!level().ready()) return state.SkipWithError("no layout in the data directory");
    VpolyTerrain* map = level().map;
    int32_t z = 0x123456;
    for (auto _ : state) {
        for (int32_t x = 0; x < 512 << 15; x += 0x2000) benchmark::DoNotOptimize(styleAt(map, x, z));
        z = (z + 0x9F11) & 0xFFFFFF;
    }
    state.SetItemsProcessed(state.iterations() * 2048);
}
BENCHMARK(BM_styleAtAlongRow);

struct Camera {
    int32_t x, z, heading, above;
};

const Camera kCameras[] = {{104, 128, 8192, 382270}, {150, 60, -8192, 382270}, {127, 250, 0, 764540},
                           {60, 150, 0, 382270},     {190, 180, 20000, 382270}, {92, 128, 8192, 8000}};

// Full renders (the sky reset makes every column start from row 0) from every camera in each iteration,
// so that the cost per render does not depend on how many iterations ran; also as a ratio to a plain
// 64 x 64-texture span loop over as many pixels.
void BM_renderTerrain(benchmark::State& state) {
    if (!level().ready()) return state.SkipWithError("no layout in the data directory");
    const int32_t width = static_cast<int32_t>(state.range(0)), height = width * 4 / 3;
    Ref<Vterrain> view = make<Vterrain>();
    view->setSize(width, height);
    view->m_focal = ((width >> 1) * 0x1C000) >> 15;
    view->m_map = level().map;
    level().map->heightCells();  // packed before timing, as the game does when the level loads
    view->m_textures = level().library;
    view->setHorizonRow(height >> 3);
    constexpr int64_t kRenders = std::size(kCameras);
    const bench::Clock::time_point start = bench::Clock::now();
    for (auto _ : state) {
        for (const Camera& c : kCameras) {
            view->setPosition3(c.x * kUnit, 0, c.z * kUnit);
            view->setHeading(c.heading);
            view->setHeightAboveGround(c.above);
            view->setSky(0x005995, 0x3399FF);
            view->renderTerrain(view->ownImage(), width, height, 0, 0, width, height);
        }
    }
    const int64_t pixels = kRenders * width * height;
    bench::reportAgainstReference(state, start, pixels, bench::SpanReference(width, height), int64_t{width} * height);
    state.counters["columns"] = benchmark::Counter(static_cast<double>(state.iterations() * kRenders * width),
                                                   benchmark::Counter::kIsRate);
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(state.iterations() * pixels),
                                                  benchmark::Counter::kIsRate);
    view->dispose();
}
BENCHMARK(BM_renderTerrain)->Arg(240)->Arg(480)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane
