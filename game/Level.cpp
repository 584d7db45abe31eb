// The level's map, terrain view and start point.
#include "game/Level.h"

#include "game/Campaign.h"
#include "runtime/String.h"
#include "vector/MapQuery.h"
#include "vector/Vswf.h"

namespace korvane {

namespace {

// Map load parameters: 512 x 512 map pixels, the edge table's size and the style table's.
constexpr int32_t kMapPixels = 512;
constexpr int32_t kMapEdges = 13007;
constexpr int32_t kMapStyles = 64;
// Open land among the terrain kinds.
constexpr int32_t kOpenLand = 2;
// The start point is level enough when the ground half a unit away differs by at most this.
constexpr int32_t kFlatEnough = 10919;
// Start bands: x from the west or east band's edge plus up to 100 units, z from 20.5 units plus up to 215.
constexpr int32_t kWestBand = 1343488;
constexpr int32_t kEastBand = 8880128;
constexpr int32_t kBandWidth = 6553601;
constexpr int32_t kBandDepth = 14090241;
// Far more tries than the game's map ever needs; only a map without flat open land runs out of them.
constexpr int32_t kStartAttempts = 1000000;

int32_t spread(int32_t r, int32_t range) {
    return static_cast<int32_t>((static_cast<int64_t>(r) * range) >> kFixedShift);
}

}  // namespace

Ref<VpolyTerrain> buildMap() {
    Ref<VpolyTerrain> map = make<VpolyTerrain>();
    make<Vswf>()->loadMap(map, "layout", kMapPixels, kMapPixels, kMapEdges, kMapStyles, 0);
    return map;
}

void prepareMap(VpolyTerrain* map, Vilib* pictures, int32_t base) {
    if (map->m_styleCount > 1) map->setStyleColour(0, map->m_styleColour[1]);
    for (int32_t s = 0; s < map->m_styleCount; ++s) {
        map->setStyleTexture(s, pictures, base + terrainKind(static_cast<uint32_t>(map->m_styleColour[s])));
    }
    map->buildHeights();
    map->heightCells();  // packed now rather than in the first frame
    map->setDepth(kFarthest);
}

void prepareTerrainView(Vterrain* terrain, VpolyTerrain* map, Vilib* pictures, int32_t focal, int32_t screenHeight) {
    terrain->m_map = map;
    terrain->m_textures = pictures;
    terrain->m_focal = focal;
    terrain->setHorizonRow(screenHeight >> 3);
    terrain->setPosition3(terrain->m_x3, mapHeightAt(map, 0, 0) + kCameraHeight, terrain->m_z3);
    terrain->setSky(kSkyTop, kSkyHorizon);
    terrain->setDepth(kFarthest);
    terrain->m_render = 1;
}

StartPoint findStartPoint(Vterrain* terrain, VpolyTerrain* map, int32_t spawnSide, int32_t base) {
    StartPoint point;
    point.heading = spawnSide == 1 ? 8192 : -8192;
    const int32_t band = spawnSide == 1 ? kWestBand : kEastBand;
    for (int32_t attempt = 0; attempt < kStartAttempts; ++attempt) {
        const int32_t r1 = random();
        const int32_t r2 = random();
        point.x = band + spread(r2, kBandWidth);
        point.z = kWestBand + spread(r1, kBandDepth);
        if (map->textureAt(point.x, point.z) != base + kOpenLand) continue;
        const int32_t slope =
            terrain->heightAt(point.x, point.z) - terrain->heightAt(point.x + kWorldUnit / 2, point.z + kWorldUnit / 2);
        if (slope >= -kFlatEnough && slope <= kFlatEnough) return point;
    }
    printLine("No flat open land to start on: the level starts at the last point tried");
    return point;
}

}  // namespace korvane
