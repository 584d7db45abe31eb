// Reads a written map back through the game's own reader and checks what the game relies on: the
// styles, the river across the map, and flat open land in both spawn regions.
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

// Problems found, one line each; empty when the map is fit for play.
std::vector<std::string> checkLayout(VpolyTerrain* map, const std::vector<uint32_t>& colours);

}  // namespace korvane::tools
