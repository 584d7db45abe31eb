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
    if (!m_map || m_map->m_heights.empty() || m_map->m_rowStart.empty() || !m_textures || m_focal <= 0) {
        skyOnly(pixels, stride, l, t, r, b);
        return;
    }
    const int32_t f = 0x8000 / m_focal;
    const int32_t s0 = (b - m_horizonRow) * f;
    m_map->m_spanRow = static_cast<int32_t>(0x80000001u);
    const bool low = m_y3 < mapHeightAt(m_map, m_x3, m_z3) + kLowCamera;
    const bool intoOwnImage = pixels == ownImage();
    for (int32_t c = l; c < r; ++c) {
        const bool known = c < m_columnTop.length();
        const int32_t top = std::max(known ? static_cast<int32_t>(m_columnTop[c]) : t, t);
        int32_t w = b;
        if (top - 3 < b) {
            w = castColumn(pixels, stride, c, t, b, f, s0, low);
            if (t == 0 && known) m_columnTop[c] = static_cast<int16_t>(w);
        }
        // Above the last terrain line the kept image still shows the sky.
        const int32_t limit = intoOwnImage ? top : t;
        const int32_t skyRows = m_sky.length();
        for (int32_t row = w - 1; row >= limit; --row)
            pixels[row * stride + c] = row < skyRows ? static_cast<uint32_t>(m_sky[row]) : kOpaque;
    }
}

// Returns the highest row the ground reached (b when none).
int32_t Vterrain::castColumn(uint32_t* pixels, int32_t stride, int32_t c, int32_t t, int32_t b, int32_t f, int32_t s0,
                             bool low) {
    VpolyTerrain* map = m_map;
    // The texels of the ground style being drawn, fetched again only when the style changes.
    GroundTexture ground;
    bool fetched = false;
    int32_t w = b;
    int64_t p = static_cast<int64_t>(stride) * b + c;
    const int64_t topIndex = static_cast<int64_t>(stride) * t;
    const int32_t k = ((c - (stride >> 1)) * f) >> 3;
    int32_t dx = ((k * m_cos) >> 15) - ((-m_sin) >> 3);
    int32_t dz = ((k * m_sin) >> 15) + ((-m_cos) >> 3);
    int32_t d = low ? 128 : 32;
    int32_t x = m_x3 + d * dx;
    int32_t z = m_z3 + d * dz;
    int32_t ray = 8 * m_y3 - s0 * d;
    int32_t g = -s0;
    int32_t rowRise = f * d;
    int32_t u = f;
    int32_t s = 1;
    bool doubling = true;
    while (d < kFarDistance) {
        x += dx;
        z += dz;
        ray += g;
        const int32_t h = mapHeightAt(map, x, z);
        const int32_t e = 8 * h - ray;
        int32_t nextU = u;
        if (e < 1) {
            if (doubling && s < kMaxStep) {
                s *= 2, dx *= 2, dz *= 2, g *= 2;
                nextU = 2 * u;
            } else {
                doubling = true;
            }
            rowRise += u;
        } else if (s >= 2 && e > rowRise) {
            x -= dx, z -= dz, d -= s, ray -= g;
            s /= 2, dx /= 2, dz /= 2, g /= 2;
            nextU = u / 2;
            doubling = false;
        } else {
            doubling = false;
            if (!fetched || !inCachedSpan(map, x, z)) {
                ground = groundTexture(map, m_textures, styleAt(map, x, z));
                fetched = true;
            }
            int32_t texel = ground.at(x >> 13, z >> 13);
            const int32_t next = mapHeightAt(map, x + 0x8000, z + 0x8000);
            if (next != h) texel = map->shade(texel, h - next);
            const uint32_t pixel = (static_cast<uint32_t>(texel) & 0xFFFFFFu) |
                                   (static_cast<uint32_t>((d & ~7) + 16) << 21);
            while (ray < 8 * h) {
                p -= stride;
                if (p < topIndex) {
                    d = kFarDistance;
                    break;
                }
                g += u;
                pixels[p] = pixel;
                w -= 1;
                ray += rowRise;
            }
            rowRise += u;
        }
        d += s;
        u = nextU;
    }
    return w;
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
    const int32_t lift = static_cast<int32_t>((static_cast<int64_t>(m_focal) * m_y3) >> 15) / 192;
    const int32_t n = std::min(m_height, m_horizonRow + lift);
    const int32_t step = n > 0 ? 0x8000 / n : 0;
    for (int32_t row = 0; row < m_height; ++row) {
        uint32_t colour = static_cast<uint32_t>(horizon);
        if (row < n && top != horizon) {
            const int32_t g = row * step;
            colour = 0;
            for (int32_t shift = 0; shift < 24; shift += 8) {
                const int32_t a = (top >> shift) & 0xFF, h = (horizon >> shift) & 0xFF;
                colour |= static_cast<uint32_t>((a + (((h - a) * g) >> 15)) & 0xFF) << shift;
            }
        } else if (row < n) {
            colour = static_cast<uint32_t>(top);
        }
        m_sky[row] = static_cast<int32_t>((colour & 0xFFFFFFu) | kOpaque);
    }
    m_columnTop = allocShort(m_width);
}

}  // namespace korvane
