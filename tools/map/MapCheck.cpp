// Read-back checks of the map: the level set-up's loading steps, then the spawn search's own tests.
#include "tools/map/MapCheck.h"

#include <algorithm>

#include "tools/map/MapField.h"
#include "vector/MapQuery.h"
#include "vector/Vswf.h"

namespace korvane::tools {

namespace {

constexpr int32_t kUnit = 65536;
constexpr double kMinimumSpawnShare = 0.3;

}  // namespace

Ref<VpolyTerrain> loadLayout() {
    Ref<VpolyTerrain> map = make<VpolyTerrain>();
    Ref<Vswf> reader = make<Vswf>();
    reader->loadMap(map, "layout", 512, 512, 13007, 64, 0);
    if (map->m_styleCount > 1) map->setStyleColour(0, map->m_styleColour[1]);
    for (int32_t s = 0; s < map->m_styleCount; ++s)
        map->setStyleTexture(s, nullptr, colourKind(static_cast<uint32_t>(map->m_styleColour[s])));
    map->buildHeights();
    return map;
}

// The start point search accepts open land whose height changes little towards the next half unit.
double spawnShare(VpolyTerrain* map, int32_t fromX) {
    int32_t accepted = 0, total = 0;
    for (int32_t z = kSpawnWest; z < kSpawnWest + 14090241; z += kUnit / 2) {
        for (int32_t x = fromX; x < fromX + 6553601; x += kUnit / 2) {
            const int32_t slope = mapHeightAt(map, x, z) - mapHeightAt(map, x + 32768, z + 32768);
            if (map->textureAt(x, z) == kOpen && slope >= -10919 && slope <= 10919) ++accepted;
            ++total;
        }
    }
    return static_cast<double>(accepted) / total;
}

std::vector<std::string> checkLayout(VpolyTerrain* map, const std::vector<uint32_t>& colours) {
    std::vector<std::string> problems;
    if (map->m_styleCount - 1 != static_cast<int32_t>(colours.size()) || map->m_styleCount > 64)
        problems.push_back("styles read back: " + std::to_string(map->m_styleCount - 1) + " of " +
                           std::to_string(colours.size()));
    for (uint32_t c : colours) {
        const int32_t* begin = map->m_styleColour.data() + 1;
        if (std::find(begin, begin + map->m_styleCount - 1, static_cast<int32_t>(c)) == begin + map->m_styleCount - 1)
            problems.push_back("colour missing after reading: " + std::to_string(c));
    }
    for (int32_t z = 0; z < 256 * kUnit; z += kUnit) {
        bool water = false;
        for (int32_t x = 118 * kUnit; x < 138 * kUnit && !water; x += kUnit / 4) water = map->textureAt(x, z) == kWater;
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
    }
    return problems;
}

}  // namespace korvane::tools
