// What a battle keeps count of for the player: shots, hits, supplies taken from the truck, where the last
// shell came down, and how the battle ended. The objects add to it as things happen; the result screen and
// the heads-up hints read it.
#pragma once
#include <cstdint>

namespace korvane {

// How a battle ended, as the result screen names it.
enum class BattleEnd : int32_t { none, allDestroyed, tankDestroyed, outOfFuel, sank };

struct BattleStats {
    int32_t shotsFired = 0;
    // The player's shells that struck an enemy tank or the truck.
    int32_t hits = 0;
    // Raw fuel (17.15) and rounds handed over by the rammed truck.
    int32_t fuelTaken = 0;
    int32_t roundsTaken = 0;
    // The ground point where the player's last shell came down or struck; `landings` counts them, so a
    // new one can be told from the last.
    int32_t landingX = 0;
    int32_t landingY = 0;
    int32_t landingZ = 0;
    int32_t landings = 0;
};

// A finished battle as the result screen shows it.
struct BattleResult {
    BattleEnd end = BattleEnd::none;
    bool won = false;
    int32_t enemiesDestroyed = 0;
    int32_t ms = 0;
    BattleStats stats;
    // The front before and after the battle.
    int32_t frontBefore = 0;
    int32_t frontAfter = 0;
};

// Hits as a whole percentage of the shots; 0 without shots.
inline int32_t accuracyPercent(const BattleStats& stats) {
    return stats.shotsFired > 0 ? stats.hits * 100 / stats.shotsFired : 0;
}

}  // namespace korvane
