// Scan conversion of one small triangle: affine texture, per-pixel depth test, two-level shading.
#include <algorithm>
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

// How a run of pixels finds their depth bytes: one byte along the whole run, whose low depth bits are then
// z less a constant (no depth is rebuilt or masked per pixel), or pixel by pixel.
enum class Depth { kOneByte, kAny };

// One pixel at depth zTop (its byte, or out of the byte range) over zLow: a pixel's stored depth is its top
// byte over the low 15 bits kept apart, so z is strictly nearer when the stored byte is greater, or equal
// with greater low bits. Top is uint8_t where zTop is known to be a byte, so that bytes are compared.
template <Texel::Kind kKind, bool kShadow, typename Top>
[[gnu::always_inline]] inline void fillPixel(uint32_t& pixel, uint16_t& low, uint32_t zLow, Top zTop,
                                             const int32_t* texels, const Texel& texel, uint32_t u, uint32_t v) {
    const Top top = depthByte(pixel);
    if (top > zTop || (top == zTop && zLow < low)) [[likely]] {
        low = static_cast<uint16_t>(zLow);
        const uint32_t t = texelAt<kKind>(texels, texel, u, v);
        store(pixel, kShadow ? (t >> 1) & 0x7F7F7F : t, static_cast<uint8_t>(zTop));
    }
}

// Along a run of one depth byte z holds the low depth bits alone; otherwise the whole depth.
template <Texel::Kind kKind, bool kShadow, Depth kDepth>
[[gnu::always_inline]] inline void fillPixel(uint32_t& pixel, uint16_t& low, uint32_t z, int32_t runTop,
                                             const int32_t* texels, const Texel& texel, uint32_t u, uint32_t v) {
    if constexpr (kDepth == Depth::kOneByte) {
        fillPixel<kKind, kShadow>(pixel, low, z, static_cast<uint8_t>(runTop), texels, texel, u, v);
    } else {
        fillPixel<kKind, kShadow>(pixel, low, z & 0x7FFF, static_cast<int32_t>(z) >> 15, texels, texel, u, v);
    }
}

// `count` pixels on one shade side; Kind decides the addressing. Runs of one depth byte, which long spans of
// large triangles are, go two pixels a turn; the others, mostly the few pixels of a small triangle's span,
// one at a time, for which unrolling costs more than it spares.
template <Texel::Kind kKind, bool kShadow, Depth kDepth>
[[gnu::always_inline]] inline void fillPixels(uint32_t* pixels, uint16_t* low, int32_t count, const Texel& texel,
                                              const Steps& d, const SpanValues& at) {
    const int32_t runTop = static_cast<int32_t>(at.z) >> 15;
    uint32_t z = kDepth == Depth::kOneByte ? at.z & 0x7FFF : at.z, u = at.u, v = at.v;
    const uint32_t dz = d.dz, du = d.du, dv = d.dv;
    // A local copy: the byte stores below may alias anything, the texel pointer among it.
    const int32_t* const texels = texel.texels;
    const uint32_t* const end = pixels + count;
    if (kDepth == Depth::kOneByte && (count & 1) != 0) {
        fillPixel<kKind, kShadow, kDepth>(*pixels++, *low++, z, runTop, texels, texel, u, v);
        z += dz, u += du, v += dv;
    }
    while (pixels != end) {
        fillPixel<kKind, kShadow, kDepth>(*pixels++, *low++, z, runTop, texels, texel, u, v);
        z += dz, u += du, v += dv;
        if constexpr (kDepth == Depth::kOneByte) {
            fillPixel<kKind, kShadow, kDepth>(*pixels++, *low++, z, runTop, texels, texel, u, v);
            z += dz, u += du, v += dv;
        }
    }
}

template <Texel::Kind kKind, Depth kDepth>
[[gnu::always_inline]] inline void fillPixels(uint32_t* pixels, uint16_t* low, int32_t count, const Texel& texel,
                                              const Steps& d, const SpanValues& at, bool shadow) {
    if (shadow) fillPixels<kKind, true, kDepth>(pixels, low, count, texel, d, at);
    else fillPixels<kKind, false, kDepth>(pixels, low, count, texel, d, at);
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

// The span filler's inputs fixed for one triangle.
struct Triangle {
    const RasterTarget& target;
    const Texel& texel;
    const Gradients& g;
    Steps d;
};

// The two edges a row lies between, and the row.
struct RowWalk {
    Edge<kValues> left;
    Edge<1> right;
    int32_t y;
};

// How the pixels of a run of rows find their shade side and depth byte: span by span, or all alike.
enum class Rows { kPerSpan, kLit, kShadow };

// A span whose shade crosses the shadow limit, at shade s: runs of one shade side with the depth byte worked
// out pixel by pixel. Where the shade wraps along the span (corrupt corners) each pixel is a run of its own.
template <Texel::Kind kKind>
[[gnu::noinline]] void fillMixedSpan(uint32_t* pixels, uint16_t* low, int32_t count, const Texel& texel,
                                     const Steps d, SpanValues at, int32_t s, bool shadeWraps) {
    while (count > 0) {
        const int32_t run = shadeWraps ? 1 : sameShadeRun(s, d.ds, count);
        fillPixels<kKind, Depth::kAny>(pixels, low, run, texel, d, at, inShadow(s));
        pixels += run, low += run, count -= run;
        s = static_cast<int32_t>(s + int64_t{d.ds} * run);
        const uint32_t n = static_cast<uint32_t>(run);
        at = {at.z + n * d.dz, at.u + n * d.du, at.v + n * d.dv};
    }
}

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
    const int32_t count = std::min(t.target.clipRight, ceilPixel(xRight)) - x0;
    if (count <= 0) return;
    auto at = [&](int i) { return wrapAdd(left.value[i], mulShift(offset, t.g.d[i], 15)); };
    SpanValues values{static_cast<uint32_t>(at(Z)), static_cast<uint32_t>(at(U)), static_cast<uint32_t>(at(V))};
    if constexpr (kKind == Texel::kShifted64 || kKind == Texel::kShifted) {
        values.u <<= t.texel.lift;
        values.v = ~values.v << t.texel.lift;
    }
    uint32_t* pixels = pixelRow + x0;
    uint16_t* low = lowRow + x0;
    if constexpr (kRows != Rows::kPerSpan) {
        fillPixels<kKind, kRows == Rows::kShadow, Depth::kOneByte>(pixels, low, count, t.texel, t.d, values);
    } else {
        const int32_t s = at(S);
        const int64_t sEnd = s + int64_t{t.d.ds} * (count - 1);
        const bool shadeWraps = sEnd != static_cast<int32_t>(sEnd);
        // The shade is linear, so most spans lie on one side of the limit.
        if (shadeWraps || inShadow(sEnd) != inShadow(s)) {
            fillMixedSpan<kKind>(pixels, low, count, t.texel, t.d, values, s, shadeWraps);
        } else {
            fillPixels<kKind, Depth::kAny>(pixels, low, count, t.texel, t.d, values, inShadow(s));
        }
    }
}

// An edge value at the first and the last of `rows` rows, in exact arithmetic; false when it wraps on the way.
template <int kCount>
bool endsOf(const Edge<kCount>& e, int i, int32_t rows, int64_t& first, int64_t& last) {
    first = e.value[i];
    last = first + int64_t{e.slope[i]} * (rows - 1);
    return last == static_cast<int32_t>(last);
}

// Whether every pixel of the next `rows` rows between the two edges has one shade side and one depth byte
// (within the stored range). The edges are linear along the rows, so their ends bound them; a pixel lies
// less than the widest span right of the left edge, which bounds how far the gradients carry a value from
// the edge's. Answers kPerSpan when it cannot be sure.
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
    if (zLow < 0 || zHigh > 0x7FFFFF || (zLow >> 15) != (zHigh >> 15)) return Rows::kPerSpan;
    if (sLow >= INT32_MIN && sHigh <= kShadowShade) return Rows::kShadow;
    if (sLow > kShadowShade && sHigh <= INT32_MAX) return Rows::kLit;
    return Rows::kPerSpan;
}

// The rows down to `end`, whose pixels are all lit or all in shadow, each span at one depth byte. Works on
// copies of the inputs: the pixel loop's byte stores could alias anything in memory, which would have the
// compiler load them again for each span.
template <Texel::Kind kKind, Rows kRows>
[[gnu::always_inline]] inline void fillRowsAs(const Triangle& triangle, int32_t end, RowWalk& walk) {
    const RasterTarget target = triangle.target;
    const Texel texel = triangle.texel;
    const Gradients g = triangle.g;
    const Triangle t{target, texel, g, triangle.d};
    const int32_t width = t.target.width;
    uint32_t* pixelRow = t.target.pixels + walk.y * width;
    uint16_t* lowRow = t.target.depthLow + walk.y * width;
    for (; walk.y < end; ++walk.y, pixelRow += width, lowRow += width) {
        fillSpan<kKind, kRows>(t, pixelRow, lowRow, walk.left, walk.right.value[X]);
        walk.left.stepRow();
        walk.right.stepRow();
    }
}

// Fills the rows down to `end` if their pixels are all alike, sparing the per-span checks, and gives back the
// walk at the first row left to fill span by span. Takes and gives the walk by value, so that the caller's
// edges never have their address taken and can stay in registers.
template <Texel::Kind kKind>
[[gnu::noinline]] RowWalk fillAlikeRows(const Triangle t, int32_t end, RowWalk walk) {
    switch (rowsKind(t.g, walk.left, walk.right, end - walk.y)) {
        case Rows::kPerSpan: break;
        case Rows::kLit: fillRowsAs<kKind, Rows::kLit>(t, end, walk); break;
        case Rows::kShadow: fillRowsAs<kKind, Rows::kShadow>(t, end, walk); break;
    }
    return walk;
}

// Fewer rows than this are filled span by span: telling whether they are all alike costs more than it spares.
constexpr int32_t kFewestAlikeRows = 16;

template <Texel::Kind kKind>
[[gnu::always_inline]] inline int32_t skipAlikeRows(const Triangle& t, int32_t y, int32_t end, Edge<kValues>& left,
                                                    Edge<1>& right) {
    if (end - y < kFewestAlikeRows) return y;
    const RowWalk walk = fillAlikeRows<kKind>(t, end, RowWalk{left, right, y});
    left = walk.left;
    right = walk.right;
    return walk.y;
}

// Starts an edge through a copy, so that the edge stepped along the rows never has its address taken by a
// call and the compiler can keep it in registers.
template <int kCount>
[[gnu::always_inline]] inline bool startEdge(Edge<kCount>& edge, const FillCorner& p, const FillCorner& q,
                                             int32_t step) {
    Edge<kCount> fresh = edge;
    if (!fresh.start(p, q, step)) return false;
    edge = fresh;
    return true;
}

// The rows of a triangle, top to bottom: down to the higher of b and c, then on along the edge that replaces
// the one ending there. Each of the two parts starts with the rows it can fill alike.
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
        startEdge(left, a, b, step);
    } else if (y >= endRight) {
        return;
    }
    if (y < endRight) startEdge(right, a, c, step);
    const Triangle t{target, texel, g, stepsOf<kKind>(g, texel)};
    y = skipAlikeRows<kKind>(t, y, std::min(endLeft, endRight), left, right);
    for (;; ++y) {
        if (y >= endLeft) {
            if (y >= endRight || !startEdge(left, b, c, wrapSub(y << 15, b.sy))) return;
            endLeft = endRight;
            if ((y = skipAlikeRows<kKind>(t, y, endLeft, left, right)) >= endLeft) return;
        } else if (y >= endRight) {
            if (!startEdge(right, c, b, wrapSub(y << 15, c.sy))) return;
            endRight = endLeft;
            if ((y = skipAlikeRows<kKind>(t, y, endRight, left, right)) >= endRight) return;
        }
        const int32_t row = y * target.width;
        fillSpan<kKind, Rows::kPerSpan>(t, target.pixels + row, target.depthLow + row, left, right.value[X]);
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
