// What the game's moving objects share during a battle: the application's view (scene root, keys, sounds,
// on-screen test, depth buffer), the terrain view and its map, the physics world, the picture library and
// the level's counts. The application owns one; tests build their own.
#pragma once
#include <cstdint>

#include "game/Command.h"
#include "game/BattleStats.h"
#include "image/Vilib.h"
#include "physics/Vphysics.h"
#include "scene/Viewport.h"

namespace korvane {

class Vterrain;

// The playable map square spans 0 to kMapSize on x and z.
constexpr int32_t kMapSize = 16777216;
// Where hidden objects are parked, far outside the map.
constexpr int32_t kParked = 2147483647;

// A physical object's tag: who fired a shell, and which blip a vehicle shows on the radar (none below 2).
enum ObjectTag : int32_t { kTagEnemyShell = 0, kTagPlayerShell = 1, kTagEnemy = 2, kTagTruck = 3 };

inline bool insideMap(int32_t x, int32_t z) { return x >= 0 && x < kMapSize && z >= 0 && z < kMapSize; }

class GameState : public Object {
public:
    GameState();
    GameState(Viewport* view, Vterrain* terrain, Vphysics* physics, Vilib* pictures);
    ~GameState() override;

    // Terrain queries. Without a terrain view the ground is flat at height 0, dry, and the heading is 0.
    virtual int32_t groundHeight(int32_t x, int32_t z);
    // The map's raw height grid byte at the cell of (x, z), times 4096.
    virtual int32_t heightSample(int32_t x, int32_t z);
    virtual bool isWater(int32_t x, int32_t z);
    // Heading of the camera (the terrain view).
    virtual int32_t viewHeading();
    // Lowers the ground in a bowl (a crater); the terrain view re-renders only where it is redrawn next.
    virtual void editMap(int32_t x, int32_t depth, int32_t z, int32_t radius);
    // After a crater was drawn in place under its explosion: the whole terrain is drawn again at the next
    // frame, so the bowl's shading reaches past the explosion's rectangle instead of ending in a square.
    virtual void showTerrainEdit();
    // Draws and presents the dirty parts of the view at once.
    virtual void redraw();
    // The view's on-screen test (false without a view).
    virtual bool onScreen(Vsprite* node);
    // Whether a key is held in this tick's command.
    virtual bool isKeyDown(int32_t code);
    // Adds a node to the scene (the view).
    virtual void show(Vsprite* node);
    // Breaks the reference cycles of a finished battle: empties the world and the scene.
    virtual void dispose();

    Ref<Viewport> m_view;
    Ref<Vterrain> m_terrain;
    Ref<Vphysics> m_physics;
    Ref<Vilib> m_pictures;
    // Scratch for muzzle and mount vectors, so that firing allocates nothing.
    Ref<Vmat> m_scratchMatrix;
    Ref<Vector> m_scratchVector;
    // The tick's command: the keys and the stylus the battle, the tanks and the camera read.
    Command m_command;
    int32_t m_enemiesLeft = 0;
    // 1: enemies may come from beyond the east edge; 3: from beyond the west edge.
    int32_t m_spawnSide = 0;
    // The map's texture code of water (the level's base terrain code).
    int32_t m_waterCode = 0;
    // The player's figures of the battle being fought.
    BattleStats m_stats;
};

}  // namespace korvane
