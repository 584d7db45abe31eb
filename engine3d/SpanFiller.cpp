// Scan conversion of one small triangle: affine texture, per-pixel depth test, two-level shading.
#include <algorithm>
#include <utility>

#include "engine3d/Raster.h"

namespace korvane {

namespace {

// Shades at or below this are on the shadow side and draw the texel at half brightness.
constexpr int32_t kShadowShade = -0x200000;

// Index of the interpolated values: screen x, then the four that vary across a span.
enum { X, Z, S, U, V, kValues };

int32_t ceilPixel(int32_t v) { return static_cast<int32_t>((int64_t{v} + 0x7FFF) >> 15); }

void valuesOf(const FillCorner& c, int32_t out[kValues]) {
    out[X] = c.sx;
    out[Z] = c.z;
    out[S] = c.s;
    out[U] = c.u;
    out[V] = c.v;
}

// A triangle edge stepped one pixel row at a time; the left edge carries all values, the right x only.
template <int kCount>
struct Edge {
    static constexpr int count = kCount;
    int32_t value[kValues] = {};
    int32_t slope[kValues] = {};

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
    // Written out for every value: as a loop it was stepped one value at a time through memory.
    void stepRow() {
        [this]<int... i>(std::integer_sequence<int, i...>) {
            ((value[i] = wrapAdd(value[i], slope[i])), ...);
        }(std::make_integer_sequence<int, kCount>{});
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

// Texture addressing of the span loop, fixed per triangle. The texel of (u, v) is column bits
// shift .. shift + n - 1 of u and row bits of the same place in ~v. When those bits lie inside the word,
// u and ~v are kept shifted left so that they are the top n bits: stepping stays a plain add (shifting
// left is a multiplication modulo 2^32) and the address needs only constant shifts.
struct Texel {
    enum Kind { kFlat, kShifted64, kShifted, kGeneral };
    const int32_t* texels;
    uint32_t colour;  // of a face without texels, or the only texel of a 1 x 1 texture
    Kind kind = kFlat;
    int32_t log2 = 0;
    int32_t mask = 0;
    int32_t shift = 0;
    int32_t lift = 0;  // left shift that brings bit `shift` to bit 32 - n

    explicit Texel(const RasterTexture& t) : texels(t.texels), colour(t.colour) {
        if (texels == nullptr) return;
        log2 = t.sizeLog2;
        mask = (1 << log2) - 1;
        shift = 24 - t.repeatShift - log2;
        if (shift < 0 || shift >= 32) shift = 31;
        lift = 32 - shift - log2;
        if (log2 == 0) {
            colour = static_cast<uint32_t>(texels[0]);
        } else if (lift >= 0) {
            kind = log2 == 6 ? kShifted64 : kShifted;
        } else {
            kind = kGeneral;
        }
    }
    uint32_t general(int32_t u, int32_t v) const {
        return static_cast<uint32_t>(texels[(mask & (u >> shift)) + ((mask & (~v >> shift)) << log2)]);
    }
};

constexpr uint32_t kColour = 0xFFFFFF;

// Colour and depth byte of a pixel: the texel at half brightness on the shadow side.
template <bool kShadow>
uint32_t lit(uint32_t texel, int32_t z) {
    const uint32_t colour = kShadow ? (texel >> 1) & 0x7F7F7F : texel & kColour;
    return colour | static_cast<uint32_t>(z >> 15) << 24;
}

// The interpolated values of a span at its current pixel and their change per pixel.
struct SpanValues {
    int32_t z, u, v;
    int32_t dz, du, dv;
};

// The depth test of one pixel; true when z is strictly nearer than what the pixel holds, whose low
// depth bits are then replaced.
inline bool nearer(const uint32_t& pixel, uint16_t& low, int32_t z) {
    // The low bits are only ever written as z & 0x7FFF, so they need no mask.
    const int32_t stored = static_cast<int32_t>(((pixel >> 9) & 0x7F8000) | low);
    if (z >= stored) return false;
    low = static_cast<uint16_t>(z & 0x7FFF);
    return true;
}

// `count` pixels of one shade; Kind decides the addressing. Returns the values after the last pixel.
template <Texel::Kind kKind, bool kShadow>
[[gnu::always_inline]] inline void fillRun(uint32_t* pixels, uint16_t* low, int32_t count, const Texel& texel, SpanValues& at) {
    int32_t z = at.z;
    uint32_t u = static_cast<uint32_t>(at.u), v = static_cast<uint32_t>(at.v);
    const uint32_t du = static_cast<uint32_t>(at.du), dv = static_cast<uint32_t>(at.dv), dz = static_cast<uint32_t>(at.dz);
    const int32_t* texels = texel.texels;
    const int32_t top = 32 - texel.log2;
    for (int32_t i = 0; i < count; ++i) {
        if (nearer(pixels[i], low[i], z)) {
            uint32_t t;
            if constexpr (kKind == Texel::kFlat) {
                t = texel.colour;
            } else if constexpr (kKind == Texel::kShifted64) {
                t = static_cast<uint32_t>(texels[(u >> 26) | ((v >> 20) & 0xFC0)]);
            } else if constexpr (kKind == Texel::kShifted) {
                t = static_cast<uint32_t>(texels[(u >> top) | ((v >> top) << texel.log2)]);
            } else {
                t = texel.general(static_cast<int32_t>(u), static_cast<int32_t>(v));
            }
            pixels[i] = lit<kShadow>(t, z);
        }
        z = static_cast<int32_t>(static_cast<uint32_t>(z) + dz);
        u += du;
        // The shifted kinds keep ~v, which falls as v rises.
        v = (kKind == Texel::kShifted64 || kKind == Texel::kShifted) ? v - dv : v + dv;
    }
    at.z = z;
    at.u = static_cast<int32_t>(u);
    at.v = static_cast<int32_t>(v);
}

template <Texel::Kind kKind>
inline void fillRun(uint32_t* pixels, uint16_t* low, int32_t count, const Texel& texel, SpanValues& at, bool shadow) {
    if (shadow) fillRun<kKind, true>(pixels, low, count, texel, at);
    else fillRun<kKind, false>(pixels, low, count, texel, at);
}

bool inShadow(int64_t s) { return s <= kShadowShade; }

// How many pixels from the start of a span share the first pixel's shade, the shade being s + k * ds at
// pixel k (exact: the caller has checked that it does not wrap along the span).
inline int32_t sameShadeRun(int32_t s, int32_t ds, int32_t count) {
    const bool first = inShadow(s);
    if (ds == 0 || inShadow(s + int64_t{ds} * (count - 1)) == first) return count;
    // The shade crosses the limit once; start from the division's estimate and settle on the exact pixel.
    int64_t k = (int64_t{kShadowShade} - s) / ds;
    k = std::clamp<int64_t>(k, 1, count - 1);
    while (k > 1 && inShadow(s + int64_t{ds} * (k - 1)) != first) --k;
    while (k < count && inShadow(s + int64_t{ds} * k) == first) ++k;
    return static_cast<int32_t>(k);
}

template <Texel::Kind kKind>
void fillSpan(const RasterTarget& target, const Texel& texel, const Gradients& g, int32_t y, const Edge<kValues>& left,
              int32_t xRight) {
    int32_t x0 = (wrapSub(left.value[X], 1) >> 15) + 1;
    int32_t c = wrapSub(x0 << 15, left.value[X]);
    if (x0 < target.clipLeft) {
        c = wrapAdd(c, (target.clipLeft - x0) << 15);
        x0 = target.clipLeft;
    }
    const int32_t x1 = std::min(target.clipRight, ceilPixel(xRight));
    if (x0 >= x1) return;
    SpanValues at{wrapAdd(left.value[Z], mulShift(c, g.d[Z], 15)), wrapAdd(left.value[U], mulShift(c, g.d[U], 15)),
                  wrapAdd(left.value[V], mulShift(c, g.d[V], 15)), g.d[Z], g.d[U], g.d[V]};
    if constexpr (kKind == Texel::kShifted64 || kKind == Texel::kShifted) {
        at.u = static_cast<int32_t>(static_cast<uint32_t>(at.u) << texel.lift);
        at.v = static_cast<int32_t>(static_cast<uint32_t>(~at.v) << texel.lift);
        at.du = static_cast<int32_t>(static_cast<uint32_t>(at.du) << texel.lift);
        at.dv = static_cast<int32_t>(static_cast<uint32_t>(at.dv) << texel.lift);
    }
    int32_t s = wrapAdd(left.value[S], mulShift(c, g.d[S], 15));
    const int32_t row = y * target.width;
    uint32_t* pixels = target.pixels + row + x0;
    uint16_t* low = target.depthLow + row + x0;
    int32_t count = x1 - x0;
    const int64_t sEnd = s + int64_t{g.d[S]} * (count - 1);
    if (sEnd != static_cast<int32_t>(sEnd)) {
        // The shade wraps along this span (corrupt corners): decided pixel by pixel as it wraps.
        for (int32_t i = 0; i < count; ++i, s = wrapAdd(s, g.d[S])) fillRun<kKind>(pixels + i, low + i, 1, texel, at, inShadow(s));
        return;
    }
    // At most two runs: the shade is linear along the span and crosses the shadow limit at most once.
    // Most spans are one run, which needs no values carried over to a next one.
    if (sameShadeRun(s, g.d[S], count) == count) {
        fillRun<kKind>(pixels, low, count, texel, at, inShadow(s));
        return;
    }
    while (count > 0) {
        const int32_t run = sameShadeRun(s, g.d[S], count);
        fillRun<kKind>(pixels, low, run, texel, at, inShadow(s));
        pixels += run, low += run, count -= run;
        s = static_cast<int32_t>(s + int64_t{g.d[S]} * run);
    }
}

// The rows of a triangle, top to bottom, with the texture addressing fixed at compile time.
template <Texel::Kind kKind>
void fillRows(const RasterTarget& target, const Texel& texel, const Gradients& g, const FillCorner& a,
              const FillCorner& b, const FillCorner& c) {
    int32_t y = (a.sy >> 15) + ((a.sy & 0x7FFF) != 0 ? 1 : 0);
    int32_t step = wrapSub(y << 15, a.sy);
    if (y < target.clipTop) {
        step = wrapAdd(step, (target.clipTop - y) << 15);
        y = target.clipTop;
    }
    int32_t endLeft = std::min(ceilPixel(b.sy), target.clipBottom);
    int32_t endRight = std::min(ceilPixel(c.sy), target.clipBottom);
    Edge<kValues> left;
    Edge<1> right;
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
        fillSpan<kKind>(target, texel, g, y, left, right.value[X]);
        left.stepRow();
        right.stepRow();
    }
}

}  // namespace

void fillTriangle(const RasterTarget& target, const RasterTexture& texture, const FillCorner& a, const FillCorner& b,
                  const FillCorner& c) {
    const Gradients g = gradientsOf(a, b, c);
    const Texel texel(texture);
    switch (texel.kind) {
        case Texel::kFlat: fillRows<Texel::kFlat>(target, texel, g, a, b, c); break;
        case Texel::kShifted64: fillRows<Texel::kShifted64>(target, texel, g, a, b, c); break;
        case Texel::kShifted: fillRows<Texel::kShifted>(target, texel, g, a, b, c); break;
        case Texel::kGeneral: fillRows<Texel::kGeneral>(target, texel, g, a, b, c); break;
    }
}

}  // namespace korvane
