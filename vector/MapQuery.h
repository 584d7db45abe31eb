// Point queries on the terrain map shared by the map, the terrain view and the game: the style at a
// point (through the row cursors and the one-span cache, or the spans kept per row) and the
// interpolated, wrapping height.
#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/Vilib.h"
#include "vector/Vpolyn.h"

namespace korvane {

class VpolyTerrain;

constexpr int32_t kGroundTextureSize = 64;

// A ground style's 64 x 64 picture, held while its texels are read, or its flat colour when the library
// has no picture of that size.
struct GroundTexture {
    Ref<Vpicture> picture;
    const int32_t* texels = nullptr;
    int32_t flat = 0;

    // The texel at (u, v), which repeat every 64.
    int32_t at(int32_t u, int32_t v) const { return atIndex((v & 63) * kGroundTextureSize + (u & 63)); }
    int32_t atIndex(int32_t index) const { return texels != nullptr ? texels[index] : flat; }
};
GroundTexture groundTexture(const VpolyTerrain* map, Vilib* library, int32_t style);

// Style 0..63 at map point (x, z) in 17.15 map pixels; wraps at the map size; refreshes the span cache.
int32_t styleAt(Vpolyn* map, int32_t x, int32_t z);
// The same answer, taken from the cached span when the point lies in it.
int32_t styleAtCached(Vpolyn* map, int32_t x, int32_t z);
// Whether (x, z) lies in the span the last styleAt cached, whose style then holds there too.
inline bool inCachedSpan(const Vpolyn* map, int32_t x, int32_t z) {
    if (map->m_mapWidth <= 0 || map->m_mapHeight <= 0) return false;
    const int32_t px = (x & (map->m_mapWidth - 1)) >> 11;
    return map->m_spanRow == (z & (map->m_mapHeight - 1)) >> kFixedShift && map->m_spanX0 <= px && px < map->m_spanX1;
}
// Whether the style search's answer on a row of these edges cannot depend on where the search starts: at
// every depth within the row each edge counts as left of no point that the next edge does not, so the
// edges left of a point are a leading run and the answer is the last of them.
bool edgesKeepOrder(const int32_t* edges, int32_t count);

// The span each map row last answered, so that a later query inside it is answered without a search. On
// rows whose edges keep their order the answer is the last edge left of the point whatever the row's
// cursor, and is found from the row's last answer; other rows are asked through styleAt.
class KeptSpans {
public:
    // The span of the last answer: every point of the row within [x0, x1) has its style.
    struct Answer {
        int32_t row = -1, x0 = 0, x1 = 0;
    };

    // Forgets every span; the map's rows from now on. With `leaveMapCache` false the map's span cache is
    // not written, so that several of these may answer for one map side by side where every row keeps
    // its order (elsewhere the map's own search, which writes the cache, is asked).
    void reset(const Vpolyn* map, bool leaveMapCache = true);
    // styleAt's answer, leaving the map's span cache as styleAt would (the row cursors aside).
    int32_t styleAt(Vpolyn* map, int32_t x, int32_t z) {
        if (m_rows.empty()) return askMap(map, x, z);
        const int32_t row = std::min((z & m_heightMask) >> kFixedShift, m_lastRow);
        const int32_t px = (x & m_widthMask) >> 11;
        const Span& span = m_rows[row];
        if (px < span.x0 || px >= span.x1) return search(map, x, z, row);
        answer(map, row, span);
        return span.style;
    }
    const Answer& lastAnswer() const { return m_answer; }

    // Whether every row keeps its edges' order, so that the answers are the same in any order of asking.
    bool everyRowOrdered() const { return m_everyRowOrdered; }
    // The spans as words, kSpanWords to a row: from, to (sixteenths of a pixel), style; for vector lanes.
    const int32_t* spanWords() const { return &m_rows.data()->x0; }
    static constexpr int32_t kSpanWords = 4;

private:
    struct Span {
        int32_t x0 = 0, x1 = 0, style = 0;
        int32_t edge = -1;  // the last edge left of the answered point, or -1
    };
    static_assert(sizeof(Span) == kSpanWords * sizeof(int32_t));
    int32_t search(Vpolyn* map, int32_t x, int32_t z, int32_t row);
    int32_t askMap(Vpolyn* map, int32_t x, int32_t z);
    void answer(Vpolyn* map, int32_t row, const Span& span) {
        m_answer = {row, span.x0, span.x1};
        if (m_leaveMapCache)
            map->m_spanRow = row, map->m_spanX0 = span.x0, map->m_spanX1 = span.x1, map->m_spanStyle = span.style;
    }

    std::vector<Span> m_rows;
    int32_t m_widthMask = 0, m_heightMask = 0, m_lastRow = 0;
    bool m_everyRowOrdered = false;
    bool m_leaveMapCache = true;
    Answer m_answer;
};

// Height at (x, z) in world units (65536 = one unit), bilinear over the 256 x 256 grid, which wraps.
int32_t mapHeightAt(const VpolyTerrain* map, int32_t x, int32_t z);

// The grid index of the cell holding (x, z): column (x >> 16) & 255, row (z >> 16) & 255.
inline int32_t heightCellIndex(int32_t x, int32_t z) { return ((z >> 8) & 0xFF00) | ((x >> 16) & 0xFF); }

// A cell of the height grid as the ray caster reads it: the cell's corner and the differences towards
// its neighbours to the right, below and diagonally (the grid wraps, so right of column 255 is column 0
// of the next row); every difference is zero on flat ground.
struct PackedCell {
    int16_t corner, topRise, bottomStep, bottomRise;

    static PackedCell of(const uint8_t* grid, int32_t index) {
        const int32_t h00 = grid[index];
        const int32_t h10 = grid[(index + 1) & 0xFFFF];
        const int32_t h01 = grid[(index + 256) & 0xFFFF];
        const int32_t h11 = grid[(index + 257) & 0xFFFF];
        return {static_cast<int16_t>(h00), static_cast<int16_t>(h10 - h00), static_cast<int16_t>(h01 - h00),
                static_cast<int16_t>(h11 - h01)};
    }
    bool flat() const {
        if constexpr (std::endian::native == std::endian::little) {
            // The three differences are the word's upper 48 bits: one test instead of three.
            uint64_t word;
            std::memcpy(&word, this, sizeof word);
            return (word >> 16) == 0;
        }
        return topRise == 0 && bottomStep == 0 && bottomRise == 0;
    }
};
static_assert(sizeof(PackedCell) == 8);

// A 2 x 2 cell of height bytes, interpolated.
struct HeightCell {
    // The cell's top edge starts at `top` and changes by `topRise` per x fraction; the bottom edge likewise.
    int32_t top = 0, topRise = 0, bottom = 0, bottomRise = 0;
    bool flat = true;

    HeightCell() = default;
    explicit HeightCell(const PackedCell& cell) { load(cell); }
    void load(const PackedCell& cell) {
        flat = cell.flat();
        top = cell.corner << 12;
        topRise = cell.topRise;
        bottom = top + (cell.bottomStep << 12);
        bottomRise = cell.bottomRise;
    }
    void load(const uint8_t* grid, int32_t index) { load(PackedCell::of(grid, index)); }
    // The height at (x, z) inside this cell, bilinear in the fractions (x >> 4) & 4095 and (z >> 4) & 4095.
    int32_t at(int32_t x, int32_t z) const {
        if (flat) return top;
        const int32_t fx = (x >> 4) & 0xFFF;
        const int32_t upper = top + topRise * fx;
        const int32_t lower = bottom + bottomRise * fx;
        if (upper == lower) return upper;
        const int32_t fz = (z >> 4) & 0xFFF;
        return upper + static_cast<int32_t>((int64_t{fz} * (lower - upper)) >> 12);
    }
};

// The height at (x, z) from packed cells, which on flat ground needs no interpolation.
inline int32_t packedHeightAt(const PackedCell* cells, int32_t x, int32_t z) {
    const PackedCell& cell = cells[heightCellIndex(x, z)];
    return cell.flat() ? cell.corner << 12 : HeightCell(cell).at(x, z);
}

// The colour shaded by the height difference towards (x + 0.5, z + 0.5) units.
int32_t slopeShade(VpolyTerrain* map, int32_t x, int32_t z, int32_t colour);

}  // namespace korvane
