// Read-back checks of the map: the level set-up's loading steps, then the spawn search's own tests.
#include "tools/map/MapCheck.h"

#include <algorithm>
#include <deque>

#include "tools/map/MapField.h"
#include "vector/MapQuery.h"
#include "vector/Vswf.h"

namespace korvane::tools {

namespace {

// One map cell in world units; kCells of them span the map square, so a cell column is world x /
// kUnit.
constexpr int32_t kUnit = 65536;
constexpr double kMinimumSpawnShare = 0.3;
constexpr int32_t kCells = 256;
// The river's far bank: the other spawn region's start band; the last enemies arrive over the
// spawn-side edge, within this many units of it.
constexpr int32_t kEdgeBand = 16;
// Both band sizes end one past a multiple of kUnit (100 and 215 units), so the half-unit sampling
// loops include their far ends: 201 columns by 431 rows.
constexpr int32_t kStartBandWidth = 6553601;
constexpr int32_t kStartBandDepth = 14090241;

bool isStartPoint(VpolyTerrain* map, int32_t x, int32_t z) {
    // Compares the height here with the point half a unit further along both x and z; open ground
    // within ±10919 of it passes.
    const int32_t slope = mapHeightAt(map, x, z) - mapHeightAt(map, x + 32768, z + 32768);
    return map->textureAt(x, z) == kOpen && slope >= -10919 && slope <= 10919;
}

// Cells a tank reaches from `seed` (cell indices), never leaving the map square.
std::vector<uint8_t> reachable(VpolyTerrain* map, const std::vector<int32_t>& seeds) {
    // Sampled once per cell centre; fords count as dry, wet seeds are dropped (giving an empty
    // set), and a step is taken only when the two centres differ by at most kClimbPerUnit.
    std::vector<int32_t> height(kCells * kCells);
    std::vector<uint8_t> dry(kCells * kCells);
    for (int32_t j = 0; j < kCells; ++j) {
        for (int32_t i = 0; i < kCells; ++i) {
            const int32_t x = i * kUnit + kUnit / 2, z = j * kUnit + kUnit / 2;
            height[j * kCells + i] = mapHeightAt(map, x, z);
            dry[j * kCells + i] = map->textureAt(x, z) != kWater;
        }
    }
    std::vector<uint8_t> seen(kCells * kCells);
    std::deque<int32_t> open;
    for (int32_t c : seeds) {
        if (dry[c] && !seen[c]) open.push_back(c), seen[c] = 1;
    }
    while (!open.empty()) {
        const int32_t c = open.front();
        open.pop_front();
        const int32_t i = c % kCells, j = c / kCells;
        const int32_t next[4][2] = {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= kCells || n[1] >= kCells) continue;
            const int32_t d = n[1] * kCells + n[0];
            if (seen[d] || !dry[d] || std::abs(height[d] - height[c]) > kClimbPerUnit) continue;
            seen[d] = 1;
            open.push_back(d);
        }
    }
    return seen;
}

// The cell under a point, or a dry neighbour when the point lies on the dry side of a shore crossing it.
int32_t dryCellUnder(VpolyTerrain* map, int32_t x, int32_t z) {
    // Tries the cell, then its +x, -x, +z and -z neighbours; the first dry one wins, and if none
    // is dry the wet cell is returned and floods to nothing.
    const int32_t i = x / kUnit, j = z / kUnit;
    const int32_t around[5][2] = {{i, j}, {i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}};
    for (const auto& c : around) {
        if (map->textureAt(c[0] * kUnit + kUnit / 2, c[1] * kUnit + kUnit / 2) != kWater) return c[1] * kCells + c[0];
    }
    return j * kCells + i;
}

// True if any seen cell lies in columns fromColumn up to but not including toColumn, in any row.
bool reachesColumns(const std::vector<uint8_t>& seen, int32_t fromColumn, int32_t toColumn) {
    for (int32_t j = 0; j < kCells; ++j) {
        for (int32_t i = fromColumn; i < toColumn; ++i) {
            if (seen[j * kCells + i]) return true;
        }
    }
    return false;
}

}  // namespace

Crossing checkCrossing(VpolyTerrain* map, int32_t fromX) {
    const bool west = fromX == kSpawnWest;
    const int32_t otherX = west ? kSpawnEast : kSpawnWest;
    // From the west region the far bank is columns 135 to 234 and the edge band 240..255; from the
    // east, columns 20 to 119 and 0..15.
    const int32_t farFrom = otherX / kUnit, farTo = (otherX + kStartBandWidth) / kUnit;
    const int32_t edgeFrom = west ? kCells - kEdgeBand : 0, edgeTo = west ? kCells : kEdgeBand;
    Crossing result;
    // One flood per connected piece of land: start points in a piece already judged share its answer.
    std::vector<int32_t> piece(kCells * kCells, -1);
    // answers[k] holds (reaches far bank, reaches edge band) for piece k; piece maps each flooded
    // cell to k and keeps -1 elsewhere.
    std::vector<std::pair<bool, bool>> answers;
    // The band's z range starts at kSpawnWest in both regions, on the same half-unit grid as
    // spawnShare.
    for (int32_t z = kSpawnWest; z < kSpawnWest + kStartBandDepth; z += kUnit / 2) {
        for (int32_t x = fromX; x < fromX + kStartBandWidth; x += kUnit / 2) {
            if (!isStartPoint(map, x, z)) continue;
            ++result.startPoints;
            const int32_t cell = dryCellUnder(map, x, z);
            if (piece[cell] < 0) {
                const std::vector<uint8_t> seen = reachable(map, {cell});
                for (size_t c = 0; c < seen.size(); ++c) {
                    if (seen[c]) piece[c] = static_cast<int32_t>(answers.size());
                }
                // A wet fallback cell floods to nothing, so it is marked itself; its answer is
                // false for both, and later points on it reuse that without another flood.
                if (piece[cell] < 0) piece[cell] = static_cast<int32_t>(answers.size());
                answers.emplace_back(reachesColumns(seen, farFrom, farTo), reachesColumns(seen, edgeFrom, edgeTo));
            }
            const auto [farBank, edge] = answers[piece[cell]];
            if (!farBank) ++result.strandedFromFarBank;
            if (!edge) ++result.strandedFromEdge;
        }
    }
    return result;
}

Ref<VpolyTerrain> loadLayout() {
    Ref<VpolyTerrain> map = make<VpolyTerrain>();
    Ref<Vswf> reader = make<Vswf>();
    reader->loadMap(map, "layout", 512, 512, 13007, 64, 0);
    // With two or more styles, style 0 takes style 1's colour before kinds are derived from the
    // colours.
    if (map->m_styleCount > 1) map->setStyleColour(0, map->m_styleColour[1]);
    for (int32_t s = 0; s < map->m_styleCount; ++s)
        map->setStyleTexture(s, nullptr, colourKind(static_cast<uint32_t>(map->m_styleColour[s])));
    map->buildHeights();
    return map;
}

// The start point search accepts open land whose height changes little towards the next half unit.
double spawnShare(VpolyTerrain* map, int32_t fromX) {
    int32_t accepted = 0, total = 0;
    // Same grid as checkCrossing: 201 x 431 = 86631 samples, so total is never zero.
    for (int32_t z = kSpawnWest; z < kSpawnWest + 14090241; z += kUnit / 2) {
        for (int32_t x = fromX; x < fromX + 6553601; x += kUnit / 2) {
            if (isStartPoint(map, x, z)) ++accepted;
            ++total;
        }
    }
    return static_cast<double>(accepted) / total;
}

std::vector<std::string> checkLayout(VpolyTerrain* map, const std::vector<uint32_t>& colours) {
    std::vector<std::string> problems;
    // The map read back has one style more than the colours written, hence the 1 taken off; more
    // than 64 styles is reported too.
    if (map->m_styleCount - 1 != static_cast<int32_t>(colours.size()) || map->m_styleCount > 64)
        problems.push_back("styles read back: " + std::to_string(map->m_styleCount - 1) + " of " +
                           std::to_string(colours.size()));
    for (uint32_t c : colours) {
        // Only styles 1 and up are searched, since style 0 holds a copied colour after loadLayout.
        const int32_t* begin = map->m_styleColour.data() + 1;
        if (std::find(begin, begin + map->m_styleCount - 1, static_cast<int32_t>(c)) == begin + map->m_styleCount - 1)
            problems.push_back("colour missing after reading: " + std::to_string(c));
    }
    // Every row crosses the river: its water, or one of its fords.
    for (int32_t z = 0; z < 256 * kUnit; z += kUnit) {
        bool water = false;
        // Cells 118 to 138 are scanned at quarter-unit steps, 80 samples a row; only the first
        // broken row is reported.
        for (int32_t x = 118 * kUnit; x < 138 * kUnit && !water; x += kUnit / 4) {
            const int32_t kind = map->textureAt(x, z);
            water = kind == kWater || kind == kFord;
        }
        if (!water) {
            problems.push_back("the river is broken at z = " + std::to_string(z / kUnit));
            break;
        }
    }
    for (int32_t from : {kSpawnWest, kSpawnEast}) {
        const double share = spawnShare(map, from);
        if (share < kMinimumSpawnShare)
            problems.push_back("too little flat open land in the spawn region at x = " + std::to_string(from / kUnit) +
                               ": " + std::to_string(share));
        const Crossing crossing = checkCrossing(map, from);
        const std::string region = " of " + std::to_string(crossing.startPoints) + " start points at x = " +
                                   std::to_string(from / kUnit);
        if (crossing.strandedFromFarBank > 0)
            problems.push_back(std::to_string(crossing.strandedFromFarBank) + region + " cannot reach the far bank");
        if (crossing.strandedFromEdge > 0)
            problems.push_back(std::to_string(crossing.strandedFromEdge) + region +
                               " cannot reach the edge the last enemies come over");
    }
    return problems;
}

}  // namespace korvane::tools
