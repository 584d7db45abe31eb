// Point queries on the terrain map shared by the map, the terrain view and the game: the style at a
// point (through the row cursors and the one-span cache) and the interpolated, wrapping height.
#pragma once
#include <cstdint>

#include "image/Vilib.h"

namespace korvane {

class Vpolyn;
class VpolyTerrain;

constexpr int32_t kGroundTextureSize = 64;

// A ground style's 64 x 64 picture, held while its texels are read, or its flat colour when the library
// has no picture of that size.
struct GroundTexture {
    Ref<Vpicture> picture;
    const int32_t* texels = nullptr;
    int32_t flat = 0;

    // The texel at (u, v), which repeat every 64.
    int32_t at(int32_t u, int32_t v) const {
        return texels != nullptr ? texels[(v & 63) * kGroundTextureSize + (u & 63)] : flat;
    }
};
GroundTexture groundTexture(const VpolyTerrain* map, Vilib* library, int32_t style);

// Style 0..63 at map point (x, z) in 17.15 map pixels; wraps at the map size; refreshes the span cache.
int32_t styleAt(Vpolyn* map, int32_t x, int32_t z);
// The same answer, taken from the cached span when the point lies in it.
int32_t styleAtCached(Vpolyn* map, int32_t x, int32_t z);
// Whether (x, z) lies in the span the last styleAt cached, whose style then holds there too.
bool inCachedSpan(const Vpolyn* map, int32_t x, int32_t z);
// Height at (x, z) in world units (65536 = one unit), bilinear over the 256 x 256 grid, which wraps.
int32_t mapHeightAt(const VpolyTerrain* map, int32_t x, int32_t z);
// The colour shaded by the height difference towards (x + 0.5, z + 0.5) units.
int32_t slopeShade(VpolyTerrain* map, int32_t x, int32_t z, int32_t colour);

}  // namespace korvane
