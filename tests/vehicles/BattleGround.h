// A battle on the generated map with the generated models and pictures: the terrain view as camera, the
// 3D view as the application's screen, a camera that follows the player as the battle loop places it.
#pragma once
#include <gtest/gtest.h>

#include "engine3d/V3dView.h"
#include "engine3d/Vterrain.h"
#include "game/Flash.h"
#include "game/Shell.h"
#include "game/Tank.h"
#include "game/Tracer.h"
#include "game/Truck.h"
#include "tests/support/FakeHost.h"
#include "vector/VpolyTerrain.h"

namespace korvane::test {

constexpr int32_t kGroundUnit = 65536;

class BattleGround : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The player's T-34 at a flat open-land start point in the west, facing east, as a level starts it.
    Ref<Tank> addPlayer();
    // An enemy T-34 on the ground `ahead` units in front of the player, facing along `heading`.
    Ref<Tank> addEnemy(int32_t ahead, int32_t heading);
    // Frames of 64 ms: the physics step, the camera behind the player, the scene placed on the screen.
    void frames(int32_t count);
    void press(int32_t code);
    void release(int32_t code);
    // The point `ahead` units in front of the player.
    int32_t aheadX(int32_t ahead) const;
    int32_t aheadZ(int32_t ahead) const;
    int32_t soundCount(const char* name) const;
    int32_t flatRun(int32_t x, int32_t z);

    FakeHost m_host;
    bool m_ready = false;
    Ref<Vilib> m_pictures;
    Ref<VpolyTerrain> m_map;
    Ref<Vterrain> m_terrain;
    Ref<V3dView> m_view;
    Ref<Vphysics> m_world;
    Ref<GameState> m_game;
    Ref<Tank> m_player;
    // The camera looks along this offset from the player's heading (0: straight ahead).
    int32_t m_cameraTurn = 0;
};

}  // namespace korvane::test
