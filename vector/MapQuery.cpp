// Style and height lookups on the terrain map; the style search keeps a cursor per row so that
// neighbouring queries start next to their answer.
#include "vector/MapQuery.h"

#include <algorithm>
#include <cstdint>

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

// Whether the edge lies left of the point (x in 17.15 map pixels, px its sixteenth of a pixel) at depth f
// within the row: wholly when both its ends are, else where it crosses that depth.
bool leftOfPoint(const EdgeSpan& e, int32_t px, int32_t x, int32_t f) {
    if (e.xs <= px && e.xe <= px) return true;
    if (px < e.xs && px <= e.xe) return false;
    return x >= ((f * (e.xe - e.xs)) >> 4) + e.xs * 2048;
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
        if (!leftOfPoint(e, px, xw, f)) return cacheSpan(map, e.lo, style);
        map->m_rowCursor[row] = k;
        style = e.style;
        map->m_spanX0 = e.hi;
        ++k;
    }
    return cacheSpan(map, kOpenSpan, style);
}

namespace {

// The least x (17.15) at depth f within the row that the search counts as right of the edge, sixteen
// times over so that it is exact: the crossing xs * 2048 + (f * dx) >> 4 rounds down, which keeps order.
int64_t crossing16(const EdgeSpan& e, int32_t f) { return int64_t{e.xs} * 2048 * 16 + int64_t{f} * (e.xe - e.xs); }

int64_t crossing(const EdgeSpan& e, int32_t f) { return e.xs * 2048 + ((f * (e.xe - e.xs)) >> 4); }

// An edge running left counts as left of no point in or before its end's sixteenth, whatever its crossing.
int64_t endLimit(const EdgeSpan& e) { return e.xe < e.xs ? int64_t{e.xe + 1} * 2048 : INT64_MIN; }

// Whether at every depth the point where `a` starts to count as left of it is no further right than where
// `b` does. The crossings are straight in the depth, so their ends decide; rounding down keeps order.
bool countsNoLater(const EdgeSpan& a, const EdgeSpan& b) {
    constexpr int32_t kLastDepth = 0x7FFF;
    if (crossing16(a, 0) > crossing16(b, 0) || crossing16(a, kLastDepth) > crossing16(b, kLastDepth)) return false;
    const int64_t limit = endLimit(a);
    return limit <= endLimit(b) || limit <= std::min(crossing(b, 0), crossing(b, kLastDepth));
}

}  // namespace

bool edgesKeepOrder(const int32_t* edges, int32_t count) {
    for (int32_t k = 0; k + 1 < count; ++k)
        if (!countsNoLater(unpack(edges[k]), unpack(edges[k + 1]))) return false;
    return true;
}

void KeptSpans::reset(const Vpolyn* map, bool leaveMapCache) {
    m_leaveMapCache = leaveMapCache;
    m_answer = Answer{};
    const bool usable = !map->m_rowStart.empty() && map->m_mapWidth > 0 && map->m_mapHeight > 0 &&
                        map->m_height > 0 && map->m_orderedRows.length() == map->m_height;
    m_rows.assign(usable ? map->m_height : 0, Span{});
    m_everyRowOrdered = usable && std::all_of(map->m_orderedRows.data(), map->m_orderedRows.data() + map->m_height,
                                              [](uint8_t ordered) { return ordered != 0; });
    m_widthMask = map->m_mapWidth - 1;
    m_heightMask = map->m_mapHeight - 1;
    m_lastRow = map->m_height - 1;
}

int32_t KeptSpans::search(Vpolyn* map, int32_t x, int32_t z, int32_t row) {
    if (map->m_orderedRows[row] == 0) return askMap(map, x, z);
    const int32_t xw = x & m_widthMask, px = xw >> 11, f = z & 0x7FFF;
    const int32_t* edges = map->m_edges.data();
    const int32_t first = map->m_rowStart[row], end = map->m_rowStart[row + 1];
    Span& span = m_rows[row];
    // The edges left of the point are a leading run of the row: from the last answer to its end.
    int32_t k = span.edge < first || span.edge >= end ? first - 1 : span.edge;
    while (k + 1 < end && leftOfPoint(unpack(edges[k + 1]), px, xw, f)) ++k;
    while (k >= first && !leftOfPoint(unpack(edges[k]), px, xw, f)) --k;
    span.edge = k;
    span.x0 = k >= first ? unpack(edges[k]).hi : 0;
    span.x1 = k + 1 < end ? unpack(edges[k + 1]).lo : kOpenSpan;
    span.style = k >= first ? edgeStyle(edges[k]) : 0;
    answer(map, row, span);
    return span.style;
}

int32_t KeptSpans::askMap(Vpolyn* map, int32_t x, int32_t z) {
    const int32_t style = korvane::styleAt(map, x, z);
    m_answer = {map->m_spanRow, map->m_spanX0, map->m_spanX1};
    return style;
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
    const int32_t d = mapHeightAt(map, x, z) - mapHeightAt(map, x + kWorldUnit / 2, z + kWorldUnit / 2);
    return d == 0 ? colour : map->shade(colour, d);
}

}  // namespace korvane
