// The terrain map drawn top-down: one style lookup per span of equal style, the style's texture (or its
// flat colour when the library lacks it), bilinear filtering when magnified, and hill shading.
#include <algorithm>

#include "vector/MapQuery.h"
#include "vector/VpolyTerrain.h"

namespace korvane {

namespace {

// The style's texture; drawn pixels are opaque, the flat colour too.
GroundTexture textureOf(VpolyTerrain* map, int32_t style) {
    GroundTexture texture = groundTexture(map, map->m_textures, style);
    texture.flat |= static_cast<int32_t>(0xFF000000u);
    return texture;
}

int32_t mix(int32_t p, int32_t q, int32_t f) {
    if (p == q) return p;
    uint32_t result = 0xFF000000u;
    for (int32_t shift = 0; shift < 24; shift += 8) {
        const int32_t a = (p >> shift) & 0xFF;
        const int32_t b = (q >> shift) & 0xFF;
        result |= static_cast<uint32_t>((a + (((b - a) * f) >> kFixedShift)) & 0xFF) << shift;
    }
    return static_cast<int32_t>(result);
}

}  // namespace

void VpolyTerrain::draw(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b) {
    if (m_drawScale <= 0 || m_rowStart.empty() || m_styleColour.empty()) return;
    r = std::min(r, stride);
    b = std::min(b, rows);
    const uint32_t k = static_cast<uint32_t>(0x40000000 / m_drawScale);
    const bool filter = k < 0x4000;
    m_spanRow = -1;
    GroundTexture texture;
    for (int32_t y = std::max(t, 0); y < b; ++y) {
        const uint32_t my = k * static_cast<uint32_t>(y - m_top);
        uint32_t mx = k * static_cast<uint32_t>(std::max(l, 0) - m_left);
        const int32_t v = static_cast<int32_t>(my >> 14) & 63;
        const int32_t fv = static_cast<int32_t>(my & 0x3FFF);
        for (int32_t x = std::max(l, 0); x < r; ++x, mx += k) {
            if (!inCachedSpan(this, static_cast<int32_t>(mx), static_cast<int32_t>(my)))
                texture = textureOf(this, styleAt(this, static_cast<int32_t>(mx), static_cast<int32_t>(my)));
            const int32_t u = static_cast<int32_t>(mx >> 14) & 63;
            int32_t w = texture.at(u, v);
            if (filter) {
                const int32_t fu = static_cast<int32_t>(mx & 0x3FFF);
                w = mix(mix(w, texture.at(u + 1, v), fu), mix(texture.at(u, v + 1), texture.at(u + 1, v + 1), fu), fv);
            }
            pixels[y * stride + x] =
                static_cast<uint32_t>(slopeShade(this, static_cast<int32_t>(mx), static_cast<int32_t>(my), w));
        }
    }
}

}  // namespace korvane
