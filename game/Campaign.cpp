/*
 * Campaign rules worked out from the player's side and the front number, with the constant grid as
 * the only shared data. planMission scans the grid for cells of the current front and of the front
 * next to it and turns them into flag markers. It then picks, within the side's half of the map, a
 * mission marker and an advance marker. The other functions derive the briefing, the enemy count,
 * how the front moves, terrain kinds, texture choices and tank types.
 */
#include "game/Campaign.h"

#include <cstdlib>
#include <cstring>

namespace korvane {

namespace {

// Rows top to bottom, columns west to east; rows 9 to 11 are empty.
constexpr int8_t kGrid[9][kGridColumns] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 7, 8, 9, 9},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 7, 8, -9, -10},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 6, -7, -8, 9, 9},
    {0, 0, 0, 0, 0, 2, 2, 2, 3, 4, 5, -6, 0, 7, 8, 8},
    {-10, 0, 0, 4, -3, -2, -1, -2, -3, -4, -5, 0, 6, 0, 7, 7},
    {-9, 0, 5, -4, 3, 2, 2, 2, 3, 0, 4, 5, 0, 6, 6, 0},
    {-8, -7, -5, 0, 4, 3, 3, 3, 0, 0, 4, 0, 5, 0, 0, 6},
    {7, 6, -6, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 5, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0},
};

// For a German player the German flag is their own and the Soviet flag the enemy's; for every
// other side it is the reverse, before markerPicture swaps in the Allied flag.
int32_t ownMarkerPicture(int32_t side) { return side == kSideGerman ? kFlagGerman : kFlagSoviet; }
int32_t enemyMarkerPicture(int32_t side) { return side == kSideGerman ? kFlagSoviet : kFlagGerman; }

// The Soviet flag stands for the Allies west of Berlin, and for every Allied player.
int32_t markerPicture(int32_t picture, int32_t column, int32_t side) {
    // Example: at column 3 a Soviet flag becomes the Allied flag for any side; at column 6 only
    // for an Allied player; at column 7 it stays Soviet.
    if (picture == kFlagSoviet && column <= 6 && (column < 6 || side == kSideAllied)) return kFlagAllied;
    return picture;
}

// A German player's half follows the front's parity: front 5 is odd, so the fighting is in the
// west.
bool westHalf(int32_t side, int32_t front) {
    if (side == kSideAllied) return true;
    if (side == kSideSoviet) return false;
    return (front & 1) != 0;
}

// Column 6 counts as part of both halves.
bool inHalf(int32_t column, bool west) { return column == 6 || (west ? column < 6 : column >= 6); }

}  // namespace

int32_t campaignCell(int32_t column, int32_t row) {
    // planMission loops over all kGridRows (12) rows, but the table has only 9; rows 9 to 11 land
    // here and read as empty.
    if (column < 0 || column >= kGridColumns || row < 0 || row >= 9) return 0;
    return kGrid[row][column];
}

MissionPlan planMission(int32_t side, int32_t front) {
    MissionPlan plan;
    // The front value whose cells carry the player's own flag: one below the front for Germans,
    // one above it for the other sides.
    const int32_t ahead = side == kSideGerman ? front - 1 : front + 1;
    const bool west = westHalf(side, front);
    if (side == kSideAllied) {
        plan.spawnSide = 1;
    } else if (side == kSideSoviet) {
        plan.spawnSide = 3;
    } else {
        // The German spawn side follows the same parity as westHalf: an odd front brings enemies
        // from beyond the west edge.
        plan.spawnSide = (front & 1) != 0 ? 3 : 1;
    }
    for (int32_t row = 0; row < kGridRows; ++row) {
        for (int32_t column = 0; column < kGridColumns; ++column) {
            const int32_t f = campaignCell(column, row);
            if (f == 0) continue;
            int32_t picture = 0;
            if (f == front || f == -front) {
                picture = enemyMarkerPicture(side);
            } else if (f == ahead || f == -ahead) {
                picture = ownMarkerPicture(side);
            } else {
                continue;
            }
            plan.markers.push_back({column, row, markerPicture(picture, column, side)});
            const auto index = static_cast<int32_t>(plan.markers.size()) - 1;
            // A later match overwrites an earlier one, so the last such cell in grid order becomes
            // the marker.
            if (f == -front && inHalf(column, west)) {
                plan.missionMarker = index;
            } else if (f == -ahead && inHalf(column, west)) {
                plan.advanceMarker = index;
            }
        }
    }
    // When neither marker is found, both stay -1 and the mission column and row stay 0.
    plan.over = plan.missionMarker < 0 || plan.advanceMarker < 0;
    if (plan.missionMarker < 0) plan.missionMarker = plan.advanceMarker;
    if (plan.advanceMarker < 0) plan.advanceMarker = plan.missionMarker;
    if (plan.missionMarker >= 0) {
        plan.missionColumn = plan.markers[static_cast<size_t>(plan.missionMarker)].column;
        plan.missionRow = plan.markers[static_cast<size_t>(plan.missionMarker)].row;
    }
    return plan;
}

std::string briefingText(int32_t side, int32_t front, int32_t spawnSide) {
    static const char* const kHq[] = {"ALLIED HQ", "BERLIN", "COMRADE DRAVEK"};
    static const char* const kSlogan[] = {"'NEVER SURRENDER!'", "'VICTORY OR DEATH!'", "'NOT ONE STEP BACK!'"};
    const int32_t i = side == kSideAllied ? 0 : side == kSideGerman ? 1 : 2;
    std::string text = "ORDERS FROM ";
    text += kHq[i];
    text += "... ADVANCE ";
    text += spawnSide == 3 ? "WEST" : "EAST";
    text += " AND CLEAR ENEMY FROM FAR BANK...";
    // The convoy order and the slogan are added only on the front where a new campaign starts.
    if (front == kNewCampaignFront) {
        text += " DISABLE CONVOYS AND SCAVENGE SUPPLIES... ";
        text += kSlogan[i];
    }
    return text;
}

// Example: difficulty 1 on front 3 gives 5 + 2 + 5 = 12 enemies.
int32_t enemiesToDestroy(int32_t difficulty, int32_t front) { return 5 * difficulty + std::abs(5 - front) + 5; }

int32_t frontAfterBattle(int32_t side, int32_t front, bool won) {
    // A German win or an Allied or Soviet loss raises the front by one. Example: Allies winning on
    // front 5 move it to 4.
    return won == (side == kSideGerman) ? front + 1 : front - 1;
}

int32_t terrainKind(uint32_t colour) {
    const bool red = (colour & 0xFF0000) != 0;
    const bool green = (colour & 0x00FF00) != 0;
    const bool blue = (colour & 0x0000FF) != 0;
    if (red && green && blue) return 5;
    if (red && green) return 6;
    if (red && blue) return 3;
    if (green && blue) return 1;
    if (red) return 4;
    if (green) return 2;
    if (blue) return 0;
    // No set component (black) gives 5, the same as white.
    return 5;
}

// Columns 10 to 15 use base 10.
int32_t textureBase(int32_t missionColumn) { return missionColumn > 9 ? 10 : 0; }

int32_t enemyTankType(int32_t side, int32_t missionColumn) {
    if (side == kSideGerman) return missionColumn < 6 ? 1 : 3;
    return 2;
}

LevelSides levelSides(int32_t side, int32_t missionColumn) {
    if (side == kSideAllied) return {1, "t34"};
    if (side == kSideSoviet) return {3, "sherman"};
    return missionColumn < 7 ? LevelSides{3, "t34"} : LevelSides{1, "sherman"};
}

namespace {
// Start of the texture names of a tank type: Sherman and T-34 have their own sets, the Tiger shares none.
const char* textureFamily(int32_t type) { return type == 1 ? "sherman" : type == 2 ? "" : "t34"; }

bool sameFamily(int32_t type, const char* prefix) { return std::strcmp(textureFamily(type), prefix) == 0; }
}  // namespace

const char* levelReleasePrefix(int32_t side, int32_t missionColumn) {
    const char* prefix = levelSides(side, missionColumn).releasePrefix;
    // Example: German at column 6 gets the prefix "t34", and the enemies are type 3 of the "t34"
    // family, so nothing is released.
    if (sameFamily(playerTankType(side), prefix) || sameFamily(enemyTankType(side, missionColumn), prefix)) return "";
    return prefix;
}

// 1 for the Allies, 2 for the Germans, and 3 for any other side value.
int32_t playerTankType(int32_t side) { return side == kSideAllied ? 1 : side == kSideGerman ? 2 : 3; }

bool campaignWon(int32_t side, int32_t lastMissionColumn) { return (side == kSideGerman) != (lastMissionColumn == 6); }

}  // namespace korvane
