// The terrain ray caster: one ray per screen column stepping over the height field with adaptive step
// sizes, drawing ground rows upwards from the bottom with a depth byte, then the sky above them.
#include <algorithm>
#include <bit>
#include <cstdlib>

#include "engine3d/TerrainLanes.h"
#include "engine3d/Vterrain.h"
#include "vector/MapQuery.h"

namespace korvane {

namespace {

constexpr int32_t kFarDistance = 1536;  // sixteenths of a unit: 96 units
constexpr int32_t kLowCamera = 10922;
constexpr uint32_t kOpaque = 0xFF000000u;


}  // namespace

void Vterrain::renderTerrain(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r,
                             int32_t b) {
    r = std::min(r, stride);
    b = std::min(b, rows);
    if (l >= r || t >= b) return;
    const PackedCell* cells = m_map ? m_map->heightCells() : nullptr;
    if (cells == nullptr || m_map->m_rowStart.empty() || !m_textures || m_focal <= 0) {
        skyOnly(pixels, stride, l, t, r, b);
        return;
    }
    // Ray drop per screen row for each sixteenth of a unit ahead, and that of the bottom row's ray.
    const int32_t rowSlope = kFixedOne / m_focal;
    const int32_t bottomSlope = (b - m_horizonRow) * rowSlope;
    m_map->m_spanRow = static_cast<int32_t>(0x80000001u);
    const bool low = m_y3 < mapHeightAt(m_map, m_x3, m_z3) + kLowCamera;
    GroundTextures textures;
    m_keptSpans.reset(m_map);
    std::fill_n(m_texelsCopied, kGroundStyles, 0);
    const Cast cast{pixels, stride, t, b, rowSlope, bottomSlope, low, cells, &textures, &m_keptSpans};
    const bool lanes = marchLanesAvailable() && raysFitLanes(cast);
    int32_t batch[kMarchLanes];
    int32_t batched = 0;
    for (int32_t c = l; c < r; ++c) {
        const int32_t top = columnTop(c, t);
        if (top - 3 >= b) {
            finishColumn(cast, c, b);
        } else if (lanes) {
            batch[batched++] = c;
            if (batched == kMarchLanes) castBatch(cast, batch, batched), batched = 0;
        } else {
            finishColumn(cast, c, castColumn(cast, c));
        }
    }
    if (batched > 0) castBatch(cast, batch, batched);
}

int32_t Vterrain::columnTop(int32_t c, int32_t t) const {
    return std::max(c < m_columnTop.length() ? static_cast<int32_t>(m_columnTop[c]) : t, t);
}

// Keeps the column's highest ground row for the next picture and fills the sky above it; above the last
// picture's terrain line the kept image still shows the sky.
void Vterrain::finishColumn(const Cast& cast, int32_t c, int32_t groundTop) {
    const int32_t top = columnTop(c, cast.top);
    if (cast.top == 0 && c < m_columnTop.length()) m_columnTop[c] = static_cast<int16_t>(groundTop);
    const int32_t limit = cast.pixels == ownImage() ? top : cast.top;
    const int32_t skyRows = m_sky.length();
    for (int32_t row = groundTop - 1; row >= limit; --row)
        cast.pixels[row * cast.stride + c] = row < skyRows ? static_cast<uint32_t>(m_sky[row]) : kOpaque;
}

// Units: distance along the view in sixteenths of a unit; map positions in world units (65536 a unit);
// ray and ground heights compared in eighths of world units, "ray units"; the slopes rowSlope and
// bottomSlope in ray units of drop per sixteenth of a unit, i.e. 15 fraction bits. Positions wrap like
// the map; ray heights are 64-bit so very wide, very short views cannot overflow.
RayStart Vterrain::rayStart(const Cast& cast, int32_t c) const {
    RayStart s;
    // Sideways offset of this column's ray per sixteenth of a unit ahead, world units.
    const int64_t sideways = (static_cast<int64_t>(c - (cast.stride >> 1)) * cast.rowSlope) >> 3;
    // Map movement per step of size 1 (a sixteenth of a unit ahead), world units.
    s.stepX = static_cast<int32_t>((sideways * m_cos) >> kFixedShift) - ((-m_sin) >> 3);
    s.stepZ = static_cast<int32_t>((sideways * m_sin) >> kFixedShift) + ((-m_cos) >> 3);
    s.distance = cast.low ? 128 : 32;
    s.x = wrapAdd(m_x3, wrapMul(s.distance, s.stepX));
    s.z = wrapAdd(m_z3, wrapMul(s.distance, s.stepZ));
    s.ray = 8 * int64_t{m_y3} - int64_t{cast.bottomSlope} * s.distance;  // height of the bottom row's ray
    s.rayChange = -int64_t{cast.bottomSlope};                           // of `ray` per step
    s.rowRise = int64_t{cast.rowSlope} * s.distance;  // ray height between neighbouring rows at this distance
    s.rowRiseGrowth = cast.rowSlope;                  // of rowRise per step
    return s;
}

// The lanes hold ray heights in 32 bits: every height a ray of this view can take (the bottom row's ray
// raised by at most every row, out to the farthest step) must fit with room to spare. So must the rows a
// hit fills times the stride, and the span keys, which need a map no wider than 2^27 and no taller than
// 2^30.
bool Vterrain::raysFitLanes(const Cast& cast) const {
    if (cast.rowSlope <= 0 || m_map->m_mapWidth > (1 << 27) || m_map->m_mapHeight > (1 << 30)) return false;
    if (int64_t{cast.stride} * (cast.bottom - cast.top + 1) >= (int64_t{1} << 31)) return false;
    const int64_t reach = kFarDistance + 4 * kMaxStep;
    const int64_t slopes = std::abs(int64_t{cast.bottomSlope}) + int64_t{cast.bottom - cast.top + 2} * cast.rowSlope;
    const int64_t highest = 8 * std::abs(int64_t{m_y3}) + 8 * (int64_t{255} << 12) + slopes * reach;
    return highest < (int64_t{1} << 29);
}

// Marches the batch's columns side by side, colours the hits in lanes where it may, then paints each
// column's hits in turn (colouring them there otherwise, so that the map's style search sees its queries
// in the order the single caster asks them).
void Vterrain::castBatch(const Cast& cast, const int32_t* columns, int32_t count) {
    RayStart starts[kMarchLanes];
    for (int32_t i = 0; i < count; ++i) starts[i] = rayStart(cast, columns[i]);
    // A spare turn after the last, so that every lane's end of the record lies inside it.
    if (m_marchTurns.empty()) m_marchTurns.resize((kMaxMarchTurns + 1) * kTurnWords);
    const MarchBounds bounds{.cells = cast.cells,
                             .bottom = cast.bottom,
                             .top = cast.top,
                             .far = kFarDistance,
                             .stride = cast.stride,
                             .widthMask = m_map->m_mapWidth - 1,
                             .heightMask = m_map->m_mapHeight - 1};
    int32_t firstHits[kMarchLanes];
    const int32_t end = marchLanes(starts, count, bounds, m_marchTurns.data(), kMaxMarchTurns, firstHits);
    const bool coloured = end >= 0 && m_keptSpans.everyRowOrdered() && colourHits(cast, end);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t c = columns[i];
        int32_t groundTop;
        if (end < 0) {
            groundTop = castColumn(cast, c);
        } else if (coloured) {
            groundTop = paintColumn<true>(cast, c, i, firstHits[i], end);
        } else {
            groundTop = paintColumn<false>(cast, c, i, firstHits[i], end);
        }
        finishColumn(cast, c, groundTop);
    }
}

class Vterrain::TurnStyles final : public LaneStyles {
public:
    TurnStyles(Vterrain& view, const Cast& cast) : m_view(view), m_cast(cast) {}
    int32_t styleOutsideSpan(int32_t x, int32_t z) override { return m_view.m_keptSpans.styleAt(m_view.m_map, x, z); }
    void copyTexels(int32_t style) override { m_view.copyGroundTexels(m_cast, style); }

private:
    Vterrain& m_view;
    const Cast& m_cast;
};

// The style's texels for the lanes, through this rendering's textures (a flat style fills them with its
// colour): a copy stays good however the library frees pictures while the rendering goes on.
void Vterrain::copyGroundTexels(const Cast& cast, int32_t style) {
    const GroundTexture& texture = cast.textures->of(m_map, m_textures, style);
    copyStyleTexels(texture.texels, texture.flat, m_groundTexels.data() + static_cast<int64_t>(style) * kStyleTexels);
    m_texelsCopied[style] = 1;
}

// Where every map row keeps its edges' order the styles of all the march's hits can be asked turn by turn
// (the answers do not depend on the order of asking), and so the hits are coloured eight at a time.
bool Vterrain::colourHits(const Cast& cast, int32_t end) {
    static_assert(kLaneStyles == kGroundStyles);
    if (m_groundTexels.empty()) m_groundTexels.resize(kGroundStyles * kStyleTexels);
    const LaneGround ground{m_keptSpans.spanWords(), m_map->m_height - 1, m_texelsCopied, m_groundTexels.data()};
    TurnStyles styles(*this, cast);
    return colourTurns(m_marchTurns.data(), end, ground, styles);
}

// Paints the hits lane `lane` of the last march found, from its first, upwards from the bottom row, with
// the colours colourTurns left or coloured here; returns the highest ground row.
template <bool kColoured>
int32_t Vterrain::paintColumn(const Cast& cast, int32_t c, int32_t lane, int32_t firstHit,
                                                 int32_t end) {
    GroundPainter painter(m_map, m_textures, *cast.textures, *cast.spans);
    const int64_t stride = cast.stride;
    uint32_t* const bottom = cast.pixels + stride * cast.bottom + c;
    uint32_t* pixel = bottom;  // the last filled
    const int32_t* const words = m_marchTurns.data() + lane;  // this lane's word of each field of each turn
    constexpr int32_t kX = kTurnX * kMarchLanes, kZ = kTurnZ * kMarchLanes, kKey = kTurnKey * kMarchLanes;
    constexpr int32_t kTexel = kTurnTexel * kMarchLanes;
    constexpr int32_t kLight = kTurnLight * kMarchLanes, kDepth = kTurnDepth * kMarchLanes;
    constexpr int32_t kFill = kTurnFill * kMarchLanes, kNextHit = kTurnNextHit * kMarchLanes;
    const int32_t* const last = words + end;  // the lane's end of the record
    for (const int32_t* turn = words + firstHit; turn < last; turn = words + turn[kNextHit]) {
        uint32_t colour;
        if constexpr (kColoured) {
            colour = static_cast<uint32_t>(turn[kTexel]);
        } else {
            const int32_t texel = painter.groundAt(turn[kKey], turn[kX], turn[kZ]).atIndex(turn[kTexel]);
            colour = (static_cast<uint32_t>(shadeBySlope(texel, turn[kLight] - kFixedOne)) & 0xFFFFFFu) |
                     static_cast<uint32_t>(turn[kDepth]);
        }
        for (const uint32_t* const top = pixel - turn[kFill]; pixel != top;) {
            pixel -= stride;
            *pixel = colour;
        }
    }
    return cast.bottom - static_cast<int32_t>((bottom - pixel) / stride);
}

// Casts the ray of column c upwards from the bottom row and returns the highest row the ground reached
// (the bottom row when none). Everything the loop reads is held in locals: the pixel stores could
// otherwise alias the map's fields and force them to be read again on every step.
int32_t Vterrain::castColumn(const Cast& cast, int32_t c) {
    const PackedCell* cells = cast.cells;
    const int32_t stride = cast.stride;
    uint32_t* pixels = cast.pixels;
    GroundPainter painter(m_map, m_textures, *cast.textures, *cast.spans);
    uint32_t* pixel = pixels + static_cast<int64_t>(stride) * cast.bottom + c;  // the last written
    const uint32_t* const topRow = pixels + static_cast<int64_t>(stride) * cast.top;
    const RayStart start = rayStart(cast, c);
    int32_t stepX = start.stepX, stepZ = start.stepZ, distance = start.distance;
    int32_t x = start.x, z = start.z;
    int64_t ray = start.ray, rayChange = start.rayChange, rowRise = start.rowRise;
    int64_t rowRiseGrowth = start.rowRiseGrowth;
    int32_t step = 1;                // sixteenths of a unit
    int32_t doubleBelow = kMaxStep;  // the step doubles while below this; 0 just after a hit
    while (distance < kFarDistance) {
        x = wrapAdd(x, stepX);
        z = wrapAdd(z, stepZ);
        ray += rayChange;
        const int32_t h = packedHeightAt(cells, x, z);
        const int64_t ground8 = 8 * int64_t{h};
        const int64_t groundAboveRay = ground8 - ray;
        int64_t nextGrowth = rowRiseGrowth;
        if (groundAboveRay < 1) {
            if (step < doubleBelow) {
                step *= 2, stepX *= 2, stepZ *= 2, rayChange *= 2;
                nextGrowth = 2 * rowRiseGrowth;
            } else {
                doubleBelow = kMaxStep;
            }
            rowRise += rowRiseGrowth;
        } else if (step >= 2 && groundAboveRay > rowRise) {
            // Overshot by more than a row: back, and on at half the step.
            x = wrapSub(x, stepX), z = wrapSub(z, stepZ), distance -= step, ray -= rayChange;
            step /= 2, stepX /= 2, stepZ /= 2, rayChange /= 2;
            nextGrowth = rowRiseGrowth / 2;
            doubleBelow = 0;
        } else {
            doubleBelow = 0;
            int32_t texel = painter.groundAt(x, z).at(x >> 13, z >> 13);
            // The shade's sample half a unit on.
            const int32_t next = packedHeightAt(cells, wrapAdd(x, kWorldUnit / 2), wrapAdd(z, kWorldUnit / 2));
            if (next != h) texel = shadeBySlope(texel, h - next);  // the map's shade
            const uint32_t colour =
                (static_cast<uint32_t>(texel) & 0xFFFFFFu) | (static_cast<uint32_t>((distance & ~7) + 16) << 21);
            while (ray < ground8) {
                if (pixel - topRow < stride) {  // the top row is filled
                    distance = kFarDistance;
                    break;
                }
                pixel -= stride;
                rayChange += rowRiseGrowth;
                *pixel = colour;
                ray += rowRise;
            }
            rowRise += rowRiseGrowth;
        }
        distance += step;
        rowRiseGrowth = nextGrowth;
    }
    return static_cast<int32_t>((pixel - pixels) / stride);
}

Vterrain::GroundPainter::GroundPainter(VpolyTerrain* map, Vilib* library, GroundTextures& textures,
                                       KeptSpans& spans)
    : m_map(map),
      m_library(library),
      m_textures(textures),
      m_spans(spans),
      m_spanUsable(map->m_mapWidth > 0 && map->m_mapHeight > 0),
      m_widthMask(map->m_mapWidth - 1),
      m_heightMask(map->m_mapHeight - 1) {}

const GroundTexture& Vterrain::GroundTextures::of(const VpolyTerrain* map, Vilib* library, int32_t style) {
    GroundTexture& texture = style >= 0 && style < kGroundStyles ? m_textures[style] : m_other;
    // Kept texels serve while the library still holds them (decoding another picture may have freed
    // them), and count as used, as a fresh lookup would; a flat colour is looked up again.
    if (&texture != &m_other && texture.texels != nullptr && texture.picture->m_pixels.data() == texture.texels) {
        texture.picture->m_used = 1;
        return texture;
    }
    texture = groundTexture(map, library, style);
    return texture;
}

void Vterrain::skyOnly(uint32_t* pixels, int32_t stride, int32_t l, int32_t t, int32_t r, int32_t b) {
    const int32_t skyRows = m_sky.length();
    for (int32_t row = t; row < b; ++row) {
        const uint32_t colour = row < skyRows ? static_cast<uint32_t>(m_sky[row]) : kOpaque;
        std::fill(pixels + static_cast<int64_t>(row) * stride + l, pixels + static_cast<int64_t>(row) * stride + r,
                  colour);
    }
    for (int32_t c = std::max(l, 0); t == 0 && c < std::min(r, m_columnTop.length()); ++c)
        m_columnTop[c] = static_cast<int16_t>(b);
}

void Vterrain::setSky(int32_t top, int32_t horizon) {
    m_sky = allocInt(m_height);
    const int32_t lift = static_cast<int32_t>((static_cast<int64_t>(m_focal) * m_y3) >> kFixedShift) / 192;
    const int32_t n = std::min(m_height, m_horizonRow + lift);
    const int32_t step = n > 0 ? kFixedOne / n : 0;
    for (int32_t row = 0; row < m_height; ++row) {
        uint32_t colour = static_cast<uint32_t>(horizon);
        if (row < n && top != horizon) {
            const int32_t g = row * step;
            colour = 0;
            for (int32_t shift = 0; shift < 24; shift += 8) {
                const int32_t a = (top >> shift) & 0xFF, h = (horizon >> shift) & 0xFF;
                colour |= static_cast<uint32_t>((a + (((h - a) * g) >> kFixedShift)) & 0xFF) << shift;
            }
        } else if (row < n) {
            colour = static_cast<uint32_t>(top);
        }
        m_sky[row] = static_cast<int32_t>((colour & 0xFFFFFFu) | kOpaque);
    }
    m_columnTop = allocShort(m_width);
}

}  // namespace korvane
