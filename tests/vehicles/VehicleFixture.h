// A battle on scripted ground for the vehicle tests: a view for keys and sounds, a physics world, small
// stand-in models for the vehicle parts, and terrain answers each test chooses.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Flash.h"
#include "game/Shell.h"
#include "game/Tank.h"
#include "game/Tracer.h"
#include "game/Truck.h"
#include "scene/GameKeys.h"
#include "tests/support/FakeHost.h"

namespace korvane::test {

struct Crater {
    int32_t x, depth, z;
};

// Flat ground at m_groundY; water from m_waterFromX eastwards; everything on the screen unless told not.
class ScriptedGround : public GameState {
public:
    ScriptedGround(Viewport* view, Vphysics* physics) : GameState(view, nullptr, physics, nullptr) {}

    int32_t groundHeight(int32_t x, int32_t z) override { return m_groundY; }
    int32_t heightSample(int32_t x, int32_t z) override { return m_groundY; }
    bool isWater(int32_t x, int32_t z) override { return x >= m_waterFromX; }
    int32_t viewHeading() override { return m_heading; }
    void editMap(int32_t x, int32_t depth, int32_t z, int32_t radius) override { m_craters.push_back({x, depth, z}); }
    void redraw() override { ++m_redraws; }
    bool onScreen(Vsprite* node) override { return m_onScreen; }

    int32_t m_groundY = 0;
    int32_t m_waterFromX = 0x7FFFFFFF;
    int32_t m_heading = 0;
    bool m_onScreen = true;
    int32_t m_redraws = 0;
    std::vector<Crater> m_craters;
};

constexpr int32_t kUnit = 65536;
constexpr int32_t kCentre = 128 * kUnit;

class VehicleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The player's T-34 (armour 50) at the map centre facing north, settled and in the world.
    Ref<Tank> addPlayer();
    // An enemy T-34 (armour 2) hunting the player, at (x, z), in the world.
    Ref<Tank> addEnemy(Tank* player, int32_t x, int32_t z);
    // Runs frames of the given length: the physics step, then the clock moves on.
    void frames(int32_t count, int32_t ms = 64);
    // A key pressed this frame (the main loop's m_key) and held.
    void press(Tank* tank, int32_t code);
    void release(int32_t code);
    int32_t soundCount(const std::string& name) const;

    FakeHost m_host;
    Ref<Viewport> m_view;
    Ref<Vphysics> m_world;
    Ref<ScriptedGround> m_game;
};

}  // namespace korvane::test
