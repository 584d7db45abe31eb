// Drawing costs of the scene graph: rectangle fills per alpha mode and a full redraw of a screen-sized tree.
#include <benchmark/benchmark.h>

#include <vector>

#include "scene/Viewport.h"

namespace korvane {
namespace {

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;

// Arg: the alpha level (255 opaque, 128 average, anything else a mix).
void BM_fillRect(benchmark::State& state) {
    const int32_t alpha = static_cast<int32_t>(state.range(0));
    std::vector<uint32_t> pixels(kWidth * kHeight, 0x00406080);
    Ref<Vsprite> node = make<Vsprite>();
    uint32_t colour = 0xFF102030;
    for (auto _ : state) {
        node->fillRect(pixels.data(), kWidth, kHeight, 0, 0, kWidth, kHeight, colour, alpha);
        colour += 0x010101;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_fillRect)->Arg(255)->Arg(128)->Arg(64);

// A screen like a menu over a backdrop: a gradient, panels, rows of items and icons, about 50 nodes.
Ref<Viewport> makeScreen() {
    Ref<Viewport> screen = make<Viewport>();
    screen->setSize(kWidth, kHeight);
    screen->setGradient(0xFF3060A0);
    for (int32_t panel = 0; panel < 4; ++panel) {
        Ref<Vsprite> box = make<Vsprite>();
        box->setSize(200, 70);
        box->setPosition(20, 10 + panel * 78);
        box->setFill(panel % 2 == 0 ? 0x80606080 : 0xC0203040);
        screen->append(box);
        for (int32_t item = 0; item < 11; ++item) {
            Ref<Vsprite> icon = make<Vsprite>();
            icon->setSize(16, 16);
            icon->setPosition(4 + (item % 6) * 32, 6 + (item / 6) * 30);
            icon->setFill(item % 3 == 0 ? 0xFFE0C040 : 0x60FFFFFF);
            box->append(icon);
        }
    }
    screen->redraw(0, 0);
    return screen;
}

void BM_fullRedraw(benchmark::State& state) {
    Ref<Viewport> screen = makeScreen();
    for (auto _ : state) {
        screen->invalidate();
        screen->redraw(0, 0);
        benchmark::DoNotOptimize(screen->m_pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    screen->dispose();
}
BENCHMARK(BM_fullRedraw);

}  // namespace
}  // namespace korvane
