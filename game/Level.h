// What a level sets up before its battle: the terrain map with the mission's ground textures, the terrain
// view (the chase camera) on it, the player's start point and the model textures the level keeps.
#pragma once
#include <cstdint>

#include "engine3d/Vterrain.h"
#include "image/Vilib.h"
#include "vector/VpolyTerrain.h"

namespace korvane {

// Height of the chase camera above the ground at level start.
constexpr int32_t kCameraHeight = 382270;
// The sky: top and horizon colours.
constexpr int32_t kSkyTop = 0x005995;
constexpr int32_t kSkyHorizon = 0x3399FF;
// Far limit of the 3D view in a battle.
constexpr int32_t kBattleFar = 6455296;
constexpr int32_t kFarthest = 0x7FFFFFFF;

// The terrain map read from the shape file "layout".
Ref<VpolyTerrain> buildMap();

// Gives every style of the map its ground texture (base + its terrain kind) and builds the heights.
void prepareMap(VpolyTerrain* map, Vilib* pictures, int32_t base);

// The terrain view set up for a level on the map, at the screen's height and focal length.
void prepareTerrainView(Vterrain* terrain, VpolyTerrain* map, Vilib* pictures, int32_t focal, int32_t screenHeight);

struct StartPoint {
    int32_t x = 0;
    int32_t z = 0;
    int32_t heading = 0;
};

// A random flat open-land point in the spawn side's band: the west facing east for spawn side 1, the east
// facing west for 3. A map without one gives up after a bounded search and keeps the last point tried.
StartPoint findStartPoint(Vterrain* terrain, VpolyTerrain* map, int32_t spawnSide, int32_t base);

}  // namespace korvane
