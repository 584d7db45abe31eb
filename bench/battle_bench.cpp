// A whole battle frame as the game runs it: keys, physics, heads-up display, terrain, models and the
// presentation to the emulated device screen, at 240 x 320 and 480 x 640. Reported as time per frame and
// as the share of the 64 ms frame it takes ("frame_share", 1.0 = the whole frame; Google Benchmark prints
// it with the "s" of an inverted rate), and the most heap allocations any one frame made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/AllocationCount.h"
#include "engine3d/ModelRegistry.h"
#include "game/Battle.h"
#include "game/Campaign.h"
#include "game/Flash.h"
#include "game/Shell.h"
#include "game/Tracer.h"
#include "tests/support/BattleRun.h"
#include "platform/Screen.h"
#include "text/Vtext.h"

namespace korvane {
namespace {

// Virtual clock; presents paint the emulated 5-6-5 screen as the headless backend does.
class BenchHost : public Host {
public:
    BenchHost(int32_t width, int32_t height) : m_screen(width, height, 0, true) {}
    int32_t tickCount() override { return m_now; }
    void sleep(int32_t ms) override { m_now += ms; }
    const char* programDirectory() override { return m_directory.c_str(); }
    void present(Vdisplay*, const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, int32_t left, int32_t top,
                 int32_t right, int32_t bottom) override {
        m_screen.paintRaw(frame, frameWidth, frameHeight, Rect{left, top, right, bottom});
    }

    int32_t m_now = 0;
    std::string m_directory = std::string(KORVANE_DATA_DIR) + "/";
    Screen m_screen;
};

class NoScreens : public BattleScreens {
public:
    void showMainMenu() override {}
    void showCampaign(int32_t) override {}
    void saveRecord() override {}
};

// `recentre`: every frame the camera is placed again and the whole view revealed (the costliest frame);
// otherwise the tank turns on the spot, the enemies close in and fire, and the camera swings round now
// and then as the battle loop decides.
void battleFrame(benchmark::State& state, int32_t width, int32_t height, bool recentre) {
    BenchHost bench(width, height);
    setHost(&bench);
    registerTextNodes();
    loadModels("p3d");
    Ref<Vfont> font = make<Vfont>();
    font->loadFont(literal("f13.bin"));
    Vtext::setDefaultFont(font);
    Ref<V3dView> screen = make<V3dView>();
    screen->setSize(width, height);
    screen->setDisplay(make<Vdisplay>());
    Ref<Vilib> pictures = make<Vilib>(Ref<Object>(screen), "app");
    NoScreens screens;
    Ref<Battle> battle = make<Battle>(screen, &screens, pictures);
    battle->m_campaignPos = kNewCampaignFront;
    const MissionPlan plan = planMission(kSideAllied, kNewCampaignFront);
    battle->m_missionColumn = plan.missionColumn;
    battle->m_difficulty = 2;
    battle->startUp(0, false);
    test::BattleRun run;
    run.open(battle);
    screen->keyDown('4');
    // The most allocations one frame made: the first shots still grow the shell, tracer and flash pools.
    int64_t mostAllocations = 0;
    for (auto _ : state) {
        const int64_t before = bench::allocationsSoFar();
        battle->m_recentre = recentre;
        // Fuel and armour are kept up so the battle never ends during the measurement.
        battle->m_playerTank->m_fuel = 655360;
        battle->m_playerTank->m_damage = 0;
        battle->m_game->m_enemiesLeft = 5;
        if (!run.frame()) {
            state.SkipWithError("the battle ended");
            break;
        }
        mostAllocations = std::max(mostAllocations, bench::allocationsSoFar() - before);
    }
    state.counters["most_allocations_in_a_frame"] = static_cast<double>(mostAllocations);
    state.counters["frame_share"] = benchmark::Counter(0.064, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
    run.close();
    battle->dispose();
    screen->removeAllDeep();
    screen->dispose();
    clearShellPool();
    clearTracerPool();
    clearFlashPool();
    clearModels();
    pictures->close();
    Vtext::setDefaultFont(nullptr);
    setHost(nullptr);
}

void BM_BattleFrameTurning(benchmark::State& state) {
    battleFrame(state, static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)), false);
}
void BM_BattleFrameRecentred(benchmark::State& state) {
    battleFrame(state, static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)), true);
}

BENCHMARK(BM_BattleFrameTurning)->Args({240, 320})->Args({480, 640})->Unit(benchmark::kMillisecond);
// A fixed number of frames from a fresh battle: the battle changes from frame to frame, so the cost per
// frame depends on which frames ran, and so measured the same frames run every time.
BENCHMARK(BM_BattleFrameRecentred)->Args({240, 320})->Args({480, 640})->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane
