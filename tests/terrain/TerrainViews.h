// Terrain views over hand-made height fields for the ray caster's tests: a map of one style textured by
// picture 0 of a small library, and a hash of a picture's pixels (colour and depth byte).
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine3d/Vterrain.h"

namespace korvane::test {

constexpr int32_t kTerrainUnit = 65536;

// Picture 0: a 64 x 64 texture whose texel i is `texel(i)`.
class TextureLibrary : public Vilib {
public:
    explicit TextureLibrary(const std::function<int32_t(uint32_t)>& texel) : Vilib(nullptr, "none") {
        m_ground = make<Vpicture>();
        m_ground->m_width = m_ground->m_height = 64;
        m_ground->m_pixels = allocInt(64 * 64);
        for (uint32_t i = 0; i < 64 * 64; ++i) m_ground->m_pixels[i] = texel(i);
    }
    Ref<Vpicture> getPicture(int32_t index) override { return index == 0 ? m_ground : nullptr; }
    Ref<Vpicture> m_ground;
};

// Every texel differs from its neighbours.
inline int32_t scatteredTexel(uint32_t i) { return static_cast<int32_t>((i * 2654435761u) >> 8); }

inline uint64_t hashOf(const uint32_t* pixels, int32_t count) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (int32_t i = 0; i < count; ++i) {
        h ^= pixels[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

// A width x height view of a 512 x 512 map whose height bytes are height(i, j), as the level sets it up.
inline Ref<Vterrain> terrainView(int32_t width, int32_t height, const std::function<int32_t(int32_t, int32_t)>& heightAt,
                                 const std::function<int32_t(uint32_t)>& texel = scatteredTexel) {
    Ref<VpolyTerrain> map = make<VpolyTerrain>();
    map->init(512, 512, 16, 64);
    map->finish();
    map->setStyleColour(0, 0x406020);
    map->buildHeights();
    for (int32_t j = 0; j < 256; ++j)
        for (int32_t i = 0; i < 256; ++i) map->m_heights[j * 256 + i] = static_cast<uint8_t>(heightAt(i, j));
    Ref<Vterrain> view = make<Vterrain>();
    view->setSize(width, height);
    view->m_focal = ((std::min(width, height) >> 1) * 0x1C000) >> 15;
    view->m_map = map;
    view->m_textures = make<TextureLibrary>(texel);
    view->setHorizonRow(height >> 3);
    return view;
}

}  // namespace korvane::test
