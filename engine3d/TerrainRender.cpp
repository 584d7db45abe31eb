// The terrain ray caster: one ray per screen column stepping over the height field with adaptive step
// sizes, drawing ground rows upwards from the bottom with a depth byte, then the sky above them.
#include <algorithm>

#include "engine3d/Vterrain.h"
#include "vector/MapQuery.h"

namespace korvane {

namespace {

constexpr int32_t kFarDistance = 1536;  // sixteenths of a unit: 96 units
constexpr int32_t kMaxStep = 16;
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
    const bool intoOwnImage = pixels == ownImage();
    GroundTextures textures;
    for (int32_t c = l; c < r; ++c) {
        const bool known = c < m_columnTop.length();
        const int32_t top = std::max(known ? static_cast<int32_t>(m_columnTop[c]) : t, t);
        int32_t groundTop = b;  // the highest ground row of the column
        if (top - 3 < b) {
            groundTop = castColumn(pixels, stride, c, t, b, rowSlope, bottomSlope, low, cells, textures);
            if (t == 0 && known) m_columnTop[c] = static_cast<int16_t>(groundTop);
        }
        // Above the last terrain line the kept image still shows the sky.
        const int32_t limit = intoOwnImage ? top : t;
        const int32_t skyRows = m_sky.length();
        for (int32_t row = groundTop - 1; row >= limit; --row)
            pixels[row * stride + c] = row < skyRows ? static_cast<uint32_t>(m_sky[row]) : kOpaque;
    }
}

// Casts the ray of column c upwards from row b - 1 and returns the highest row the ground reached (b
// when none). Units: distance along the view in sixteenths of a unit; map positions in world units
// (65536 a unit); ray and ground heights compared in eighths of world units, "ray units"; the slopes
// rowSlope and bottomSlope in ray units of drop per sixteenth of a unit, i.e. 15 fraction bits.
// Positions wrap like the map; ray heights are 64-bit so very wide, very short views cannot overflow.
// Everything the loop reads is held in locals: the pixel stores could otherwise alias the map's fields
// and force them to be read again on every step.
int32_t Vterrain::castColumn(uint32_t* pixels, int32_t stride, int32_t c, int32_t t, int32_t b, int32_t rowSlope,
                             int32_t bottomSlope, bool low, const PackedCell* cells, GroundTextures& textures) {
    VpolyTerrain* map = m_map;
    // The style span the map cached on its last style query, copied here as the map only changes it then.
    const bool spanUsable = map->m_mapWidth > 0 && map->m_mapHeight > 0;
    const int32_t widthMask = map->m_mapWidth - 1, heightMask = map->m_mapHeight - 1;
    int32_t spanRow = -1, spanX0 = 0, spanX1 = 0;  // no span yet: the first hit asks the map
    // The texels of the ground style being drawn, looked up again only when the style changes.
    const GroundTexture* ground = nullptr;
    int32_t groundStyle = -1;
    int64_t index = static_cast<int64_t>(stride) * b + c;  // of the pixel last written
    const int64_t topIndex = static_cast<int64_t>(stride) * t;
    // Sideways offset of this column's ray per sixteenth of a unit ahead, world units.
    const int64_t sideways = (static_cast<int64_t>(c - (stride >> 1)) * rowSlope) >> 3;
    // Map movement per step of size 1 (a sixteenth of a unit ahead), world units.
    int32_t stepX = static_cast<int32_t>((sideways * m_cos) >> kFixedShift) - ((-m_sin) >> 3);
    int32_t stepZ = static_cast<int32_t>((sideways * m_sin) >> kFixedShift) + ((-m_cos) >> 3);
    int32_t distance = low ? 128 : 32;
    int32_t x = wrapAdd(m_x3, wrapMul(distance, stepX));
    int32_t z = wrapAdd(m_z3, wrapMul(distance, stepZ));
    int64_t ray = 8 * int64_t{m_y3} - int64_t{bottomSlope} * distance;  // height of the bottom row's ray
    int64_t rayChange = -int64_t{bottomSlope};                         // of `ray` per step
    int64_t rowRise = int64_t{rowSlope} * distance;  // ray height between neighbouring rows at this distance
    int64_t rowRiseGrowth = rowSlope;                // of rowRise per step
    int32_t step = 1;                                // sixteenths of a unit
    int32_t doubleBelow = kMaxStep;                  // the step doubles while below this; 0 just after a hit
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
            const int32_t px = (x & widthMask) >> 11;
            if (spanRow != (z & heightMask) >> kFixedShift || px < spanX0 || px >= spanX1) {
                const int32_t style = styleAt(map, x, z);
                if (style != groundStyle) ground = &textures.of(map, m_textures, style);
                groundStyle = style;
                if (spanUsable) {
                    spanRow = map->m_spanRow, spanX0 = map->m_spanX0, spanX1 = map->m_spanX1;
                } else {
                    spanRow = -1;
                }
            }
            int32_t texel = ground->at(x >> 13, z >> 13);
            // The shade's sample half a unit on.
            const int32_t next = packedHeightAt(cells, wrapAdd(x, kWorldUnit / 2), wrapAdd(z, kWorldUnit / 2));
            if (next != h) texel = shadeBySlope(texel, h - next);  // the map's shade
            const uint32_t colour = (static_cast<uint32_t>(texel) & 0xFFFFFFu) |
                                    (static_cast<uint32_t>((distance & ~7) + 16) << 21);
            while (ray < ground8) {
                index -= stride;
                if (index < topIndex) {
                    distance = kFarDistance;
                    break;
                }
                rayChange += rowRiseGrowth;
                pixels[index] = colour;
                ray += rowRise;
            }
            rowRise += rowRiseGrowth;
        }
        distance += step;
        rowRiseGrowth = nextGrowth;
    }
    if (index < topIndex) index += stride;
    return static_cast<int32_t>(index / stride);
}

const GroundTexture& Vterrain::GroundTextures::of(const VpolyTerrain* map, Vilib* library, int32_t style) {
    GroundTexture& texture = style >= 0 && style < kStyles ? m_textures[style] : m_other;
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
