// Style and height lookups on the terrain map; the style search keeps a cursor per row so that
// neighbouring queries start next to their answer.
#include "vector/MapQuery.h"

#include <algorithm>

#include "vector/VpolyTerrain.h"

namespace korvane {

namespace {

constexpr int32_t kOpenSpan = 0x7FFFFFFF;

struct EdgeSpan {
    int32_t xs, xe, lo, hi, style;
};

EdgeSpan unpack(int32_t entry) {
    const int32_t xs = edgeX(entry);
    const int32_t xe = xs + edgeDx(entry);
    return {xs, xe, std::min(xs, xe), std::max(xs, xe), edgeStyle(entry)};
}

int32_t cacheSpan(Vpolyn* map, int32_t x1, int32_t style) {
    map->m_spanX1 = x1;
    map->m_spanStyle = style;
    return style;
}

}  // namespace

int32_t styleAt(Vpolyn* map, int32_t x, int32_t z) {
    if (map->m_rowStart.empty() || map->m_mapWidth <= 0 || map->m_mapHeight <= 0) return 0;
    const int32_t xw = x & (map->m_mapWidth - 1);
    const int32_t zw = z & (map->m_mapHeight - 1);
    const int32_t row = std::min(zw >> kFixedShift, map->m_height - 1);
    const int32_t px = xw >> 11;
    const int32_t f = zw & 0x7FFF;
    const int32_t* edges = map->m_edges.data();
    const int32_t first = map->m_rowStart[row];
    const int32_t end = map->m_rowStart[row + 1];
    map->m_spanRow = row;
    map->m_spanX0 = 0;
    int32_t k = map->m_rowCursor[row];
    if (k < first || k >= end) k = first;
    if (k >= end) return cacheSpan(map, kOpenSpan, 0);
    int32_t style = 0;
    // Back to the nearest edge wholly left of the point (or the row's start).
    while (true) {
        const EdgeSpan e = unpack(edges[k]);
        if (e.xs <= px && e.xe < px) {
            map->m_spanX0 = e.hi;
            style = e.style;
            ++k;
            break;
        }
        if (k == first) break;
        map->m_rowCursor[row] = --k;
    }
    // Forward over every edge still left of the point at its depth within the row.
    while (k < end) {
        const EdgeSpan e = unpack(edges[k]);
        bool left;
        if (e.xs <= px && e.xe <= px) {
            left = true;
        } else if (px < e.xs && px <= e.xe) {
            left = false;
        } else {
            left = xw >= ((f * (e.xe - e.xs)) >> 4) + e.xs * 2048;
        }
        if (!left) return cacheSpan(map, e.lo, style);
        map->m_rowCursor[row] = k;
        style = e.style;
        map->m_spanX0 = e.hi;
        ++k;
    }
    return cacheSpan(map, kOpenSpan, style);
}

int32_t styleAtCached(Vpolyn* map, int32_t x, int32_t z) {
    return inCachedSpan(map, x, z) ? map->m_spanStyle : styleAt(map, x, z);
}

GroundTexture groundTexture(const VpolyTerrain* map, Vilib* library, int32_t style) {
    GroundTexture texture;
    texture.flat = map->m_styleColour[style];
    if (library != nullptr) texture.picture = library->getPicture(map->m_styleTexture[style]);
    const Vpicture* p = texture.picture;
    if (p != nullptr && p->m_width == kGroundTextureSize && p->m_height == kGroundTextureSize &&
        p->m_pixels.length() >= kGroundTextureSize * kGroundTextureSize)
        texture.texels = p->m_pixels.data();
    return texture;
}

int32_t mapHeightAt(const VpolyTerrain* map, int32_t x, int32_t z) {
    const uint8_t* grid = map->m_heights.data();
    if (grid == nullptr) return 0;
    HeightCell cell;
    cell.load(grid, heightCellIndex(x, z));
    return cell.at(x, z);
}

int32_t slopeShade(VpolyTerrain* map, int32_t x, int32_t z, int32_t colour) {
    const int32_t d = mapHeightAt(map, x, z) - mapHeightAt(map, x + 0x8000, z + 0x8000);
    return d == 0 ? colour : map->shade(colour, d);
}

}  // namespace korvane
