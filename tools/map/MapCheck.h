// Reads a written map back through the game's own reader and checks what the game relies on: the
// styles, the river across the map, flat open land in both spawn regions, and a way over the river
// from every start point.
#pragma once
#include <string>
#include <vector>

#include "vector/VpolyTerrain.h"

namespace korvane::tools {

// Loads "layout" from the installed host's directory as the level set-up does, with each style's
// texture index set to its ground kind.
Ref<VpolyTerrain> loadLayout();

// World x where the west and east spawn regions begin.
constexpr int32_t kSpawnWest = 1343488;
constexpr int32_t kSpawnEast = 8880128;

// Share of points in the spawn region starting at world x `fromX` that the start point search accepts.
double spawnShare(VpolyTerrain* map, int32_t fromX);

// Where a tank can drive from the start points of one spawn region: flood-filled over the 256 x 256
// cells of the map square, moving between neighbours that are both dry and no steeper than a tank climbs.
struct Crossing {
    int32_t startPoints = 0;  // accepted start points sampled in the region
    int32_t strandedFromFarBank = 0;  // of them, those that cannot reach the far bank
    int32_t strandedFromEdge = 0;     // those that cannot reach the band where the last enemies arrive
};

// The rise per unit (raw height per world unit) a tank still climbs: the enemies' blocking test stops at
// a nose 20 degrees up.
constexpr int32_t kClimbPerUnit = 23852;
// The start region beginning at world x `fromX` (the west one faces east, the east one west).
Crossing checkCrossing(VpolyTerrain* map, int32_t fromX);

// Problems found, one line each; empty when the map is fit for play.
std::vector<std::string> checkLayout(VpolyTerrain* map, const std::vector<uint32_t>& colours);

}  // namespace korvane::tools
