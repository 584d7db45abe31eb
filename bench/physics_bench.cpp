// A frame of the physics world in battle: the player, three enemies, the truck and a stream of shells with
// their tracers and flashes. Also counts the allocations a warm frame makes while firing goes on.
#include <benchmark/benchmark.h>

#include "bench/AllocationCount.h"
#include "engine3d/ModelRegistry.h"
#include "game/Flash.h"
#include "game/Shell.h"
#include "game/Tracer.h"
#include "game/Truck.h"

namespace korvane {
namespace {

constexpr int32_t kUnit = 65536;
constexpr int32_t kCentre = 128 * kUnit;

// Ground without a terrain view, dry everywhere: flat, or a gentle wave of heights.
class TestGround : public GameState {
public:
    TestGround(Viewport* view, Vphysics* physics, bool wavy) : GameState(view, nullptr, physics, nullptr), m_wavy(wavy) {}
    int32_t groundHeight(int32_t x, int32_t z) override {
        return m_wavy ? mulFixed(sinFixed(x >> 10) + cosFixed(z >> 10), kUnit / 2) : 0;
    }
    int32_t heightSample(int32_t x, int32_t z) override { return groundHeight(x, z); }
    bool isWater(int32_t, int32_t) override { return false; }
    bool onScreen(Vsprite*) override { return true; }
    void redraw() override {}

    bool m_wavy;
};

// The player, three enemies and the truck. In a fight everyone fires every fourth frame on rolling ground
// while the enemies hunt the turning player. In steady firing the player alone fires straight ahead every
// other frame over flat ground, the others idle behind it, so every frame repeats an earlier one.
struct Battle {
    explicit Battle(bool fight) : fight(fight) {
        clearModels();
        for (const char* name : {"T34_Tank", "TRACK2", "atruck"}) registerStandInModel(name, 0);
        registerStandInModel("Turret2", 40000);
        registerStandInModel("Gun2", 60000);
        view = make<Viewport>();
        view->setSize(240, 320);
        world = make<Vphysics>();
        game = make<TestGround>(view, world, fight);
        game->m_enemiesLeft = 100;
        game->m_spawnSide = 1;
        player = createTank(game, 3, 50);
        player->setPosition3(kCentre, 0, kCentre);
        add(player);
        // Ahead of the player in a fight; behind it, out of the line of fire, for steady firing.
        const int32_t enemyZ = fight ? kCentre - 25 * kUnit : kCentre + 25 * kUnit;
        for (int32_t i = 0; i < 3; ++i) {
            Ref<Tank> enemy = createTank(game, 3, 2);
            enemy->m_target = player;
            enemy->respawn();
            enemy->setPosition3(kCentre + (i - 1) * 20 * kUnit, 0, enemyZ);
            enemies[i] = enemy;
            add(enemy);
        }
        truck = createTruck(game, player);
        truck->respawn();
        if (!fight) {
            truck->setPosition3(kCentre, 0, kCentre + 10 * kUnit);
            truck->m_disabled = 1;
            truck->m_supplies = 0;
        }
        add(truck);
    }

    ~Battle() {
        game->dispose();
        clearShellPool();
        clearTracerPool();
        clearFlashPool();
        clearModels();
    }

    void add(Tank* tank) {
        tank->settle();
        world->add(tank);
        view->add(tank);
    }

    // One 64 ms frame, with twenty or more shells in the world.
    void frame(int32_t n) {
        if (fight) {
            if (n % 4 == 0) {
                player->fire();
                for (Tank* enemy : enemies) {
                    if (enemy->hasParent()) enemy->fire();
                }
            }
            player->m_drive = kMaxDrive;
            player->m_angleY += 100;
        } else {
            // Wandering enemies wait 200 ms before they drive; held at 0 they stay put.
            for (Tank* enemy : enemies) enemy->m_timer = 0;
            if (n % 2 == 0) player->fire();
        }
        world->step(64);
    }

    bool fight;
    Ref<Viewport> view;
    Ref<Vphysics> world;
    Ref<TestGround> game;
    Ref<Tank> player;
    Ref<Tank> enemies[3];
    Ref<Truck> truck;
};

// Runs warm-up frames, then measures frames; reports the allocations a measured frame makes.
void runFrames(benchmark::State& state, bool fight) {
    Battle battle(fight);
    int32_t n = 0;
    for (; n < 500; ++n) battle.frame(n);
    int64_t allocations = 0;
    int64_t objects = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const int64_t before = bench::allocationsSoFar();
        battle.frame(n++);
        allocations += bench::allocationsSoFar() - before;
        objects += battle.world->count();
        ++frames;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["objects"] = static_cast<double>(objects) / static_cast<double>(frames);
}

// A battle frame; a rare moment with more in the air than ever before may still grow the pools.
void BM_PhysicsFrame(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_PhysicsFrame);

// Steady firing once the pools are warm: every shell, tracer and flash is a recycled one.
void BM_SteadyFiring(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_SteadyFiring);

}  // namespace
}  // namespace korvane
