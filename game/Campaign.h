// The campaign's rules: the grid of Europe with its mission cells, the briefing, enemy counts, how a battle's
// result moves the front, and the per-level choices that follow from the side and the mission cell.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

constexpr int32_t kSideAllied = 1;
constexpr int32_t kSideGerman = 2;
constexpr int32_t kSideSoviet = 3;

constexpr int32_t kGridColumns = 16;
constexpr int32_t kGridRows = 12;
constexpr int32_t kGridCell = 20;  // pixels of a grid cell on the 320 x 240 campaign map
constexpr int32_t kNewCampaignFront = 5;

// Flag pictures of the picture library.
constexpr int32_t kFlagGerman = 30;
constexpr int32_t kFlagSoviet = 31;
constexpr int32_t kFlagAllied = 32;

struct CampaignMarker {
    int32_t column = 0;
    int32_t row = 0;
    int32_t picture = 0;
};

// What the campaign screen derives from the side and the front.
struct MissionPlan {
    std::vector<CampaignMarker> markers;  // in grid order
    int32_t missionMarker = -1;           // index into markers, or -1
    int32_t advanceMarker = -1;
    int32_t missionColumn = 0;
    int32_t missionRow = 0;
    int32_t spawnSide = 1;  // 1: enemies come from beyond the east edge, 3: from beyond the west edge
    // A level is fought only when both markers exist; otherwise the one found takes both roles and the
    // campaign is over.
    bool over = false;

    bool campaignOver() const { return over; }
};

// Grid value of a cell: f > 0 held at front f, -f a mission cell of front f, 0 empty. Outside the grid: 0.
int32_t campaignCell(int32_t column, int32_t row);

MissionPlan planMission(int32_t side, int32_t front);

std::string briefingText(int32_t side, int32_t front, int32_t spawnSide);

// Enemy kills needed to win a fresh level.
int32_t enemiesToDestroy(int32_t difficulty, int32_t front);

// The front after a won or lost battle.
int32_t frontAfterBattle(int32_t side, int32_t front, bool won);

// Terrain kind 0..6 of a map style colour 0x00RRGGBB, from which components are non-zero.
int32_t terrainKind(uint32_t colour);

// Base of the ground textures (and the level's water code): the winter set east of column 9.
int32_t textureBase(int32_t missionColumn);

// Type of the enemy tanks (1 Sherman, 2 Tiger, 3 T-34) for the side and the mission cell.
int32_t enemyTankType(int32_t side, int32_t missionColumn);

// Which side enemies enter from at level start, and which texture names the level may release.
struct LevelSides {
    int32_t spawnSide = 1;
    const char* releasePrefix = "";
};
LevelSides levelSides(int32_t side, int32_t missionColumn);

// The texture names the level releases: the side's release prefix, or "" when a tank of the level (the
// player's or the enemies') wears textures of that name, so that no model in use loses its texels.
const char* levelReleasePrefix(int32_t side, int32_t missionColumn);

// The player's tank type for a side.
int32_t playerTankType(int32_t side);

// The campaign ends in victory when (side is German) differs from (the last mission was Berlin, column 6).
bool campaignWon(int32_t side, int32_t lastMissionColumn);

}  // namespace korvane
