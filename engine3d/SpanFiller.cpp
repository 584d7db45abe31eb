// Scan conversion of one small triangle: affine texture, per-pixel depth test, two-level shading.
#include <algorithm>
#include <cstdlib>
#include <bit>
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

// A span's per-pixel steps, fixed per triangle, with u and v stepped in the form Kind keeps them.
struct Steps {
    uint32_t dz, du, dv;
    int32_t ds;
};

template <Texel::Kind kKind>
Steps stepsOf(const Gradients& g, const Texel& texel) {
    const uint32_t du = static_cast<uint32_t>(g.d[U]), dv = static_cast<uint32_t>(g.d[V]);
    if constexpr (kKind == Texel::kShifted64 || kKind == Texel::kShifted) {
        // ~v falls as v rises.
        return {static_cast<uint32_t>(g.d[Z]), du << texel.lift, 0u - (dv << texel.lift), g.d[S]};
    }
    return {static_cast<uint32_t>(g.d[Z]), du, dv, g.d[S]};
}

// A span's depth, u and v at its current pixel (u and v as Kind keeps them).
struct SpanValues {
    uint32_t z, u, v;
};

// A pixel's depth byte is the top byte of its word. On a little-endian machine it is read and written
// on its own, after the colour as a whole word, which spares shifting it and masking the colour.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

inline uint8_t depthByte(const uint32_t& pixel) {
    if constexpr (kLittleEndian) return reinterpret_cast<const uint8_t*>(&pixel)[3];
    return static_cast<uint8_t>(pixel >> 24);
}

inline void store(uint32_t& pixel, uint32_t colour, uint8_t zTop) {
    if constexpr (kLittleEndian) {
        pixel = colour;
        reinterpret_cast<uint8_t*>(&pixel)[3] = zTop;
    } else {
        pixel = (colour & 0xFFFFFF) | uint32_t{zTop} << 24;
    }
}

// The texel at (u, v) as the span loop keeps them for Kind.
template <Texel::Kind kKind>
inline uint32_t texelAt(const int32_t* texels, const Texel& texel, uint32_t u, uint32_t v) {
    if constexpr (kKind == Texel::kFlat) {
        return texel.colour;
    } else if constexpr (kKind == Texel::kShifted64) {
        return static_cast<uint32_t>(texels[(u >> 26) | ((v >> 20) & 0xFC0)]);
    } else if constexpr (kKind == Texel::kShifted) {
        const int32_t top = 32 - texel.log2;
        return static_cast<uint32_t>(texels[(u >> top) | ((v >> top) << texel.log2)]);
    } else {
        return texel.general(static_cast<int32_t>(u), static_cast<int32_t>(v));
    }
}

// Which pixels of a run pass the depth test: those whose stored depth is farther, or all of them (a run
// nearer than zero is nearer than any stored depth).
enum class DepthTest { kStored, kAll };

// `count` pixels that share one shade side and the depth byte zTop; Kind decides the addressing.
// A pixel's stored depth is its top byte over the low 15 bits kept apart. With the byte fixed along the
// run, z is strictly nearer when the stored byte is greater, or equal with greater low bits, and the low
// bits are z less a constant: no depth is rebuilt or masked per pixel.
template <Texel::Kind kKind, bool kShadow, DepthTest kTest>
[[gnu::always_inline]] inline void fillPixels(uint32_t* pixels, uint16_t* low, int32_t count, const Texel& texel,
                                              const Steps& d, const SpanValues& at, uint8_t zTop) {
    uint32_t zLow = at.z & 0x7FFF, u = at.u, v = at.v;
    const uint32_t dz = d.dz, du = d.du, dv = d.dv;
    // A local copy: the byte stores below may alias anything, the texel pointer among it.
    const int32_t* const texels = texel.texels;
    auto pixel = [&](int32_t i) {
        const uint8_t top = depthByte(pixels[i]);
        if (kTest == DepthTest::kAll || top > zTop || (top == zTop && zLow < low[i])) [[likely]] {
            low[i] = static_cast<uint16_t>(zLow);
            const uint32_t t = texelAt<kKind>(texels, texel, u, v);
            store(pixels[i], kShadow ? (t >> 1) & 0x7F7F7F : t, zTop);
        }
        zLow += dz;
        u += du;
        v += dv;
    };
    // Two pixels a turn.
    const uint32_t* const end = pixels + count;
    if (count & 1) pixel(0), ++pixels, ++low;
    for (; pixels != end; pixels += 2, low += 2) {
        pixel(0);
        pixel(1);
    }
}

// A run of pixels with one shade side and one depth byte; leaves the values after it in `at`. Stored depths
// are whole bytes over 15 bits, so a run beyond 2^23 is behind all of them and a negative one before.
template <Texel::Kind kKind, bool kShadow>
[[gnu::always_inline]] inline void fillRun(uint32_t* pixels, uint16_t* low, int32_t count, const Texel& texel,
                                           const Steps& d, SpanValues& at) {
    const int32_t zTop = static_cast<int32_t>(at.z) >> 15;
    if (zTop >= 0 && zTop <= 0xFF) [[likely]] {
        fillPixels<kKind, kShadow, DepthTest::kStored>(pixels, low, count, texel, d, at, static_cast<uint8_t>(zTop));
    } else if (zTop < 0) {
        fillPixels<kKind, kShadow, DepthTest::kAll>(pixels, low, count, texel, d, at, static_cast<uint8_t>(zTop));
    }
    const uint32_t n = static_cast<uint32_t>(count);
    at = {at.z + n * d.dz, at.u + n * d.du, at.v + n * d.dv};
}

template <Texel::Kind kKind>
[[gnu::always_inline]] inline void fillRun(uint32_t* pixels, uint16_t* low, int32_t count, const Texel& texel,
                                           const Steps& d, SpanValues& at, bool shadow) {
    if (shadow) fillRun<kKind, true>(pixels, low, count, texel, d, at);
    else fillRun<kKind, false>(pixels, low, count, texel, d, at);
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

// How many pixels from the start of a span share the first pixel's depth byte z >> 15, the depth being
// z + k * dz at pixel k (exact: the caller has checked that it does not wrap along the span).
inline int32_t sameDepthByteRun(int32_t z, int32_t dz, int32_t count) {
    const int64_t top = z >> 15;
    int64_t k = count;
    if (dz > 0) k = (((top + 1) << 15) - z + dz - 1) / dz;  // the first pixel at the next byte up
    if (dz < 0) k = (z - (top << 15)) / -int64_t{dz} + 1;    // the first pixel below this byte
    return static_cast<int32_t>(std::min<int64_t>(k, count));
}

// The span filler's inputs fixed for one triangle, held by value so that they can stay in registers.
struct Triangle {
    RasterTarget target;
    Texel texel;
    Gradients g;
    Steps d;
};

// How the pixels of a run of rows find their shade side and depth byte: span by span, or all alike.
enum class Rows { kPerSpan, kLit, kShadow };

// Pixel x0 of a row is the first whose centre is at or right of the left edge; `offset` is the distance
// (17.15) from the edge to it, along which the span's values are carried.
template <Texel::Kind kKind, Rows kRows>
[[gnu::always_inline]] inline void fillSpan(const Triangle& t, uint32_t* pixelRow, uint16_t* lowRow,
                                            const Edge<kValues>& left, int32_t xRight) {
    int32_t x0 = (wrapSub(left.value[X], 1) >> 15) + 1;
    int32_t offset = wrapSub(x0 << 15, left.value[X]);
    if (x0 < t.target.clipLeft) {
        offset = wrapAdd(offset, (t.target.clipLeft - x0) << 15);
        x0 = t.target.clipLeft;
    }
    int32_t count = std::min(t.target.clipRight, ceilPixel(xRight)) - x0;
    if (count <= 0) return;
    auto at = [&](int i) { return wrapAdd(left.value[i], mulShift(offset, t.g.d[i], 15)); };
    const int32_t z = at(Z);
    SpanValues values{static_cast<uint32_t>(z), static_cast<uint32_t>(at(U)), static_cast<uint32_t>(at(V))};
    if constexpr (kKind == Texel::kShifted64 || kKind == Texel::kShifted) {
        values.u <<= t.texel.lift;
        values.v = ~values.v << t.texel.lift;
    }
    uint32_t* pixels = pixelRow + x0;
    uint16_t* low = lowRow + x0;
    if constexpr (kRows != Rows::kPerSpan) {
        fillRun<kKind, kRows == Rows::kShadow>(pixels, low, count, t.texel, t.d, values);
        return;
    }
    int32_t s = at(S);
    const int64_t sEnd = s + int64_t{t.d.ds} * (count - 1);
    const int64_t zEnd = z + int64_t{t.g.d[Z]} * (count - 1);
    if (sEnd != static_cast<int32_t>(sEnd) || zEnd != static_cast<int32_t>(zEnd)) {
        // The shade or the depth wraps along this span (corrupt corners): decided pixel by pixel.
        for (int32_t i = 0; i < count; ++i, s = wrapAdd(s, t.d.ds)) {
            fillRun<kKind>(pixels + i, low + i, 1, t.texel, t.d, values, inShadow(s));
        }
        return;
    }
    // Most spans are one run: one shade side (the shade is linear and crosses the limit at most once) and one
    // depth byte.
    if (inShadow(sEnd) == inShadow(s) && (zEnd >> 15) == (z >> 15)) {
        fillRun<kKind>(pixels, low, count, t.texel, t.d, values, inShadow(s));
        return;
    }
    while (count > 0) {
        const int32_t run = std::min(sameShadeRun(s, t.d.ds, count),
                                     sameDepthByteRun(static_cast<int32_t>(values.z), t.g.d[Z], count));
        fillRun<kKind>(pixels, low, run, t.texel, t.d, values, inShadow(s));
        pixels += run, low += run, count -= run;
        s = static_cast<int32_t>(s + int64_t{t.d.ds} * run);
    }
}

// An edge value at the first and the last of `rows` rows, in exact arithmetic; false when it wraps on the way.
template <int kCount>
bool endsOf(const Edge<kCount>& e, int i, int32_t rows, int64_t& first, int64_t& last) {
    first = e.value[i];
    last = first + int64_t{e.slope[i]} * (rows - 1);
    return last == static_cast<int32_t>(last);
}

// Whether every pixel of the next `rows` rows between the two edges has one shade side and one depth byte.
// The edges are linear along the rows, so their ends bound them; a pixel lies less than the widest span
// right of the left edge, which bounds how far the gradients carry a value from the edge's. Answers
// kPerSpan when it cannot be sure.
Rows rowsKind(const Gradients& g, const Edge<kValues>& left, const Edge<1>& right, int32_t rows) {
    int64_t xl0, xl1, xr0, xr1, z0, z1, s0, s1;
    if (!endsOf(left, X, rows, xl0, xl1) || !endsOf(right, X, rows, xr0, xr1) || !endsOf(left, Z, rows, z0, z1) ||
        !endsOf(left, S, rows, s0, s1)) {
        return Rows::kPerSpan;
    }
    const int64_t widest = std::max(xr0 - xl0, xr1 - xl1);
    if (widest > (int64_t{1} << 24)) return Rows::kPerSpan;
    // A pixel's value is the edge's carried less than `widest` along the gradient, rounded down.
    auto widen = [&](int i, int64_t& low, int64_t& high) {
        const int64_t reach = (int64_t{g.d[i]} * std::max<int64_t>(widest, 0)) >> 15;
        if (g.d[i] > 0) high += reach + 1;
        if (g.d[i] < 0) low += reach - 1;
    };
    int64_t zLow = std::min(z0, z1), zHigh = std::max(z0, z1), sLow = std::min(s0, s1), sHigh = std::max(s0, s1);
    widen(Z, zLow, zHigh);
    widen(S, sLow, sHigh);
    if (zLow < INT32_MIN || zHigh > INT32_MAX || (zLow >> 15) != (zHigh >> 15)) return Rows::kPerSpan;
    if (sLow >= INT32_MIN && sHigh <= kShadowShade) return Rows::kShadow;
    if (sLow > kShadowShade && sHigh <= INT32_MAX) return Rows::kLit;
    return Rows::kPerSpan;
}

// Works on copies: the pixel loop's byte stores could alias anything in memory, which would have the
// compiler load every edge value and input again for each span.
template <Texel::Kind kKind, Rows kRows>
void fillRowsAs(const Triangle& triangle, int32_t y, int32_t end, Edge<kValues>& leftEdge, Edge<1>& rightEdge) {
    const Triangle t = triangle;
    Edge<kValues> left = leftEdge;
    Edge<1> right = rightEdge;
    const int32_t width = t.target.width;
    uint32_t* pixelRow = t.target.pixels + y * width;
    uint16_t* lowRow = t.target.depthLow + y * width;
    for (; y < end; ++y, pixelRow += width, lowRow += width) {
        fillSpan<kKind, kRows>(t, pixelRow, lowRow, left, right.value[X]);
        left.stepRow();
        right.stepRow();
    }
    leftEdge = left;
    rightEdge = right;
}

// Rows y .. end - 1 between the edges as they stand, which leaves them stepped to row `end`.
template <Texel::Kind kKind>
void fillRowRange(const Triangle& t, int32_t y, int32_t end, Edge<kValues>& left, Edge<1>& right) {
    if (y >= end) return;
    switch (rowsKind(t.g, left, right, end - y)) {
        case Rows::kPerSpan: fillRowsAs<kKind, Rows::kPerSpan>(t, y, end, left, right); break;
        case Rows::kLit: fillRowsAs<kKind, Rows::kLit>(t, y, end, left, right); break;
        case Rows::kShadow: fillRowsAs<kKind, Rows::kShadow>(t, y, end, left, right); break;
    }
}

// The rows of a triangle, top to bottom, in two parts: down to the higher of b and c, then on along the edge
// that replaces the one ending there.
template <Texel::Kind kKind>
void fillRows(const RasterTarget& target, const Texel& texel, const Gradients& g, const FillCorner& a,
              const FillCorner& b, const FillCorner& c) {
    int32_t y = (a.sy >> 15) + ((a.sy & 0x7FFF) != 0 ? 1 : 0);
    int32_t step = wrapSub(y << 15, a.sy);
    if (y < target.clipTop) {
        step = wrapAdd(step, (target.clipTop - y) << 15);
        y = target.clipTop;
    }
    const int32_t endLeft = std::min(ceilPixel(b.sy), target.clipBottom);
    const int32_t endRight = std::min(ceilPixel(c.sy), target.clipBottom);
    if (y >= endLeft && y >= endRight) return;
    Edge<kValues> left;
    Edge<1> right;
    right.value[X] = a.sx;
    if (y < endLeft) left.start(a, b, step);
    if (y < endRight) right.start(a, c, step);
    const Triangle t{target, texel, g, stepsOf<kKind>(g, texel)};
    const int32_t middle = std::min(endLeft, endRight);
    fillRowRange<kKind>(t, y, middle, left, right);
    y = std::max(y, middle);
    if (y >= endLeft) {
        if (y >= endRight || !left.start(b, c, wrapSub(y << 15, b.sy))) return;
        fillRowRange<kKind>(t, y, endRight, left, right);
    } else {
        if (!right.start(c, b, wrapSub(y << 15, c.sy))) return;
        fillRowRange<kKind>(t, y, endLeft, left, right);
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
