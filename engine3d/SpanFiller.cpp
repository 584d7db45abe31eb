// Scan conversion of one small triangle: affine texture, per-pixel depth test, two-level shading.
#include <algorithm>

#include "engine3d/Raster.h"

namespace korvane {

namespace {

// Shades at or below this are on the shadow side and draw the texel at half brightness.
constexpr int32_t kShadowShade = -0x200000;

// Index of the interpolated values: screen x, then the four that vary across a span.
enum { X, Z, S, U, V, kValues };

int32_t wrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t wrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t mulShift(int64_t a, int64_t b, int shift) { return static_cast<int32_t>((a * b) >> shift); }
int32_t ceilPixel(int32_t v) { return static_cast<int32_t>((int64_t{v} + 0x7FFF) >> 15); }

void valuesOf(const FillCorner& c, int32_t out[kValues]) {
    out[X] = c.sx;
    out[Z] = c.z;
    out[S] = c.s;
    out[U] = c.u;
    out[V] = c.v;
}

// A triangle edge stepped one pixel row at a time.
struct Edge {
    int32_t value[kValues] = {};
    int32_t slope[kValues] = {};
    int32_t count = kValues;  // the right edge carries x only

    // Starts at p stepped down by `step` (17.15) towards q; false when the edge has no height.
    bool start(const FillCorner& p, const FillCorner& q, int32_t step) {
        const int32_t dy = wrapSub(q.sy, p.sy);
        if (dy <= 0) return false;
        int32_t from[kValues], to[kValues];
        valuesOf(p, from);
        valuesOf(q, to);
        const int64_t q45 = dy > 0x7FFF ? (int64_t{1} << 45) / dy : 0;
        const int32_t r = dy > 0x7FFF ? 0 : 0x40000000 / dy;
        for (int i = 0; i < count; ++i) {
            const int32_t delta = wrapSub(to[i], from[i]);
            slope[i] = dy > 0x7FFF ? mulShift(delta, q45, 30) : mulShift(delta, r, 15);
            value[i] = wrapAdd(from[i], mulShift(step, slope[i], 15));
        }
        return true;
    }
    void stepRow() {
        for (int i = 0; i < count; ++i) value[i] = wrapAdd(value[i], slope[i]);
    }
};

struct Gradients {
    int32_t d[kValues] = {};  // change per pixel along x of Z, S, U, V
};

Gradients gradientsOf(const FillCorner& a, const FillCorner& b, const FillCorner& c) {
    const int32_t dxAB = wrapSub(b.sx, a.sx), dyAC = wrapSub(c.sy, a.sy);
    const int32_t dxAC = wrapSub(c.sx, a.sx), dyAB = wrapSub(b.sy, a.sy);
    const int32_t p1 = mulShift(dxAB, dyAC, 15), p2 = mulShift(dxAC, dyAB, 15);
    const int32_t n = p1 == p2 ? 1 : 0x40000000 / wrapSub(p1, p2);
    int32_t va[kValues], vb[kValues], vc[kValues];
    valuesOf(a, va);
    valuesOf(b, vb);
    valuesOf(c, vc);
    Gradients g;
    for (int i = Z; i < kValues; ++i) {
        const int32_t cross = wrapSub(mulShift(dyAC, wrapSub(vb[i], va[i]), 15), mulShift(dyAB, wrapSub(vc[i], va[i]), 15));
        g.d[i] = mulShift(n, cross, 15);
    }
    return g;
}

// Texture addressing and shading of the span loop, fixed per triangle.
struct Texel {
    const int32_t* texels;
    uint32_t colour;
    int32_t log2;
    int32_t mask;
    int32_t shift;

    explicit Texel(const RasterTexture& t) : texels(t.texels), colour(t.colour) {
        log2 = texels != nullptr ? t.sizeLog2 : 0;
        mask = (1 << log2) - 1;
        shift = 24 - t.repeatShift - log2;
        if (shift < 0 || shift >= 32) shift = 31;
    }
    uint32_t at(int32_t u, int32_t v) const {
        if (texels == nullptr) return colour;
        return static_cast<uint32_t>(texels[(mask & (u >> shift)) + ((mask & (~v >> shift)) << log2)]);
    }
};

void fillSpan(const RasterTarget& target, const Texel& texel, const Gradients& g, int32_t y, const Edge& left,
              int32_t xRight) {
    int32_t x0 = (wrapSub(left.value[X], 1) >> 15) + 1;
    int32_t c = wrapSub(x0 << 15, left.value[X]);
    if (x0 < target.clipLeft) {
        c = wrapAdd(c, (target.clipLeft - x0) << 15);
        x0 = target.clipLeft;
    }
    const int32_t x1 = std::min(target.clipRight, ceilPixel(xRight));
    if (x0 >= x1) return;
    int32_t z = wrapAdd(left.value[Z], mulShift(c, g.d[Z], 15));
    int32_t s = wrapAdd(left.value[S], mulShift(c, g.d[S], 15));
    int32_t u = wrapAdd(left.value[U], mulShift(c, g.d[U], 15));
    int32_t v = wrapAdd(left.value[V], mulShift(c, g.d[V], 15));
    // Inner loop that does the actual texture mapping.
    const int32_t row = y * target.width;
    for (int32_t x = x0; x < x1; ++x) {
        uint32_t& pixel = target.pixels[row + x];
        uint16_t& low = target.depthLow[row + x];
        const int32_t stored = static_cast<int32_t>(((pixel >> 9) & 0x7F8000) | (low & 0x7FFF));
        if (z < stored) {
            low = static_cast<uint16_t>(z & 0x7FFF);
            const uint32_t t = texel.at(u, v);
            const uint32_t depthByte = static_cast<uint32_t>(z >> 15) << 24;
            pixel = (s <= kShadowShade ? (t >> 1) & 0x7F7F7F : t & 0xFFFFFF) | depthByte;
        }
        z = wrapAdd(z, g.d[Z]);
        s = wrapAdd(s, g.d[S]);
        u = wrapAdd(u, g.d[U]);
        v = wrapAdd(v, g.d[V]);
    }
}

}  // namespace

void fillTriangle(const RasterTarget& target, const RasterTexture& texture, const FillCorner& a, const FillCorner& b,
                  const FillCorner& c) {
    const Gradients g = gradientsOf(a, b, c);
    const Texel texel(texture);
    int32_t y = (a.sy >> 15) + ((a.sy & 0x7FFF) != 0 ? 1 : 0);
    int32_t step = wrapSub(y << 15, a.sy);
    if (y < target.clipTop) {
        step = wrapAdd(step, (target.clipTop - y) << 15);
        y = target.clipTop;
    }
    int32_t endLeft = std::min(ceilPixel(b.sy), target.clipBottom);
    int32_t endRight = std::min(ceilPixel(c.sy), target.clipBottom);
    Edge left, right;
    right.count = 1;
    right.value[X] = a.sx;
    if (y < endLeft) {
        left.start(a, b, step);
    } else if (y >= endRight) {
        return;
    }
    if (y < endRight) right.start(a, c, step);
    for (;; ++y) {
        if (y >= endLeft) {
            if (y >= endRight || !left.start(b, c, wrapSub(y << 15, b.sy))) return;
            endLeft = endRight;
        } else if (y >= endRight) {
            if (!right.start(c, b, wrapSub(y << 15, c.sy))) return;
            endRight = endLeft;
        }
        fillSpan(target, texel, g, y, left, right.value[X]);
        left.stepRow();
        right.stepRow();
    }
}

}  // namespace korvane
