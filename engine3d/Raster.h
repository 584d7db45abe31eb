// The triangle rasterizer's inputs: where to draw, what texture to read, and the corners. It knows
// nothing of models or lighting.
#pragma once
#include <cstdint>

#include "runtime/Fixed.h"

namespace korvane {

// Pixel buffer, depth buffer, clip rectangle (right, bottom exclusive) and projection.
struct RasterTarget {
    uint32_t* pixels = nullptr;
    uint16_t* depthLow = nullptr;
    int32_t width = 0;
    int32_t clipLeft = 0;
    int32_t clipTop = 0;
    int32_t clipRight = 0;
    int32_t clipBottom = 0;
    int32_t focal = 0;
    int32_t centerX = 0;
    int32_t centerY = 0;
};

// A square power-of-two texture of 2^sizeLog2 texels a side, or (texels null) one colour.
struct RasterTexture {
    const int32_t* texels = nullptr;
    int32_t sizeLog2 = 0;
    int32_t repeatShift = 0;
    uint32_t colour = 0;
};

// Inverse depth of a corner behind the near plane, which has no screen position.
constexpr int32_t kNotProjected = 0x20000000;

// Cross product of the screen edges (1 - 2) and (3 - 2): negative when 1, 2, 3 run clockwise on the screen.
inline int64_t screenCross(int32_t sx1, int32_t sy1, int32_t sx2, int32_t sy2, int32_t sx3, int32_t sy3) {
    return static_cast<int64_t>(static_cast<uint64_t>(wrapMul64(int64_t{sx1} - sx2, int64_t{sy3} - sy2)) -
                                static_cast<uint64_t>(wrapMul64(int64_t{sy1} - sy2, int64_t{sx3} - sx2)));
}

// Camera position (z forward, 0x10000 a unit), texture coordinates << kFixedShift, screen position in 17.15,
// inverse depth 2^45 / z and shade << 8.
struct RasterCorner {
    int32_t x = 0, y = 0, z = 0;
    int32_t u = 0, v = 0;
    int32_t sx = 0, sy = 0;
    int32_t w = 0;
    int32_t s = 0;
};

struct FillCorner {
    int32_t sx = 0, sy = 0, z = 0, u = 0, v = 0, s = 0;
};

// Draws a triangle whose corners run clockwise on the screen, split into pieces of at most 64 pixels
// that lie in front of the near plane.
void renderTriangle(const RasterTarget& target, const RasterTexture& texture, const RasterCorner& c1,
                    const RasterCorner& c2, const RasterCorner& c3);

// Scan-converts one piece: a the top corner, a-b the left edge, a-c the right edge.
void fillTriangle(const RasterTarget& target, const RasterTexture& texture, const FillCorner& a, const FillCorner& b,
                  const FillCorner& c);

}  // namespace korvane
