// Back-face and clip tests, and splitting at the edge midpoints until every piece is small and in
// front of the near plane; the pieces go to the span filler.
#include <algorithm>

#include "engine3d/Raster.h"

namespace korvane {

namespace {

// Inverse depth of a corner nearer than 1.5 units.
constexpr int32_t kNearInverse = 0x15555555;
constexpr int32_t kMaxPiece = 64;
// Far more levels than any triangle of a 32-bit screen needs; a guard against corrupt corners.
constexpr int32_t kMaxDepth = 40;

int32_t mean(int32_t a, int32_t b) { return static_cast<int32_t>((static_cast<int64_t>(a) + b) >> 1); }

RasterCorner midpoint(const RasterTarget& target, const RasterCorner& a, const RasterCorner& b) {
    RasterCorner m;
    m.x = mean(a.x, b.x);
    m.y = mean(a.y, b.y);
    m.z = mean(a.z, b.z);
    m.u = mean(a.u, b.u);
    m.v = mean(a.v, b.v);
    m.s = mean(a.s, b.s);
    if (static_cast<int64_t>(a.z) + b.z >= 0x20000) {
        const int64_t q = (int64_t{1} << 45) / m.z;
        const int64_t k = q * target.focal;
        m.w = static_cast<int32_t>(q);
        m.sx = static_cast<int32_t>(target.centerX + (wrapMul64(k, m.x) >> 30));
        m.sy = static_cast<int32_t>(target.centerY - (wrapMul64(k, m.y) >> 30));
    } else {
        m.w = kNotProjected;
    }
    return m;
}

FillCorner fillCorner(const RasterCorner& c) { return {c.sx, c.sy, c.z, c.u, c.v, c.s}; }

// a lies above b on the screen, or level with it and to its left.
bool above(const RasterCorner& a, const RasterCorner& b) { return a.sy < b.sy || (a.sy == b.sy && a.sx < b.sx); }

void fillFromTop(const RasterTarget& target, const RasterTexture& texture, const RasterCorner& c1,
                 const RasterCorner& c2, const RasterCorner& c3) {
    if (above(c1, c2) && above(c1, c3)) {
        fillTriangle(target, texture, fillCorner(c1), fillCorner(c3), fillCorner(c2));
    } else if (above(c3, c2) && above(c3, c1)) {
        fillTriangle(target, texture, fillCorner(c3), fillCorner(c2), fillCorner(c1));
    } else {
        fillTriangle(target, texture, fillCorner(c2), fillCorner(c1), fillCorner(c3));
    }
}

enum class Verdict { Drop, Fill, Split };

// Screen tests of a triangle whose corners are all projected.
Verdict screenVerdict(const RasterTarget& target, const RasterCorner& c1, const RasterCorner& c2,
                      const RasterCorner& c3) {
    if (screenCross(c1.sx, c1.sy, c2.sx, c2.sy, c3.sx, c3.sy) >= 0) return Verdict::Drop;
    const int64_t right = ceilFixed(std::max({c1.sx, c2.sx, c3.sx}));
    const int64_t left = ceilFixed(std::min({c1.sx, c2.sx, c3.sx}));
    if (right == left || right < target.clipLeft || left >= target.clipRight) return Verdict::Drop;
    const int64_t bottom = ceilFixed(std::max({c1.sy, c2.sy, c3.sy}));
    const int64_t top = ceilFixed(std::min({c1.sy, c2.sy, c3.sy}));
    if (bottom == top || bottom < target.clipTop || top >= target.clipBottom) return Verdict::Drop;
    return right - left <= kMaxPiece && bottom - top <= kMaxPiece ? Verdict::Fill : Verdict::Split;
}

void renderPiece(const RasterTarget& target, const RasterTexture& texture, RasterCorner c1, RasterCorner c2,
                 RasterCorner c3, int32_t depth) {
    for (; depth < kMaxDepth; ++depth) {
        if (c1.w != kNotProjected && c2.w != kNotProjected && c3.w != kNotProjected) {
            const Verdict verdict = screenVerdict(target, c1, c2, c3);
            if (verdict == Verdict::Drop) return;
            if (verdict == Verdict::Fill) {
                fillFromTop(target, texture, c1, c2, c3);
                return;
            }
        }
        if (c1.w >= kNearInverse && c2.w >= kNearInverse && c3.w >= kNearInverse) return;
        const RasterCorner m12 = midpoint(target, c1, c2);
        const RasterCorner m13 = midpoint(target, c1, c3);
        const RasterCorner m23 = midpoint(target, c2, c3);
        renderPiece(target, texture, c1, m12, m13, depth + 1);
        renderPiece(target, texture, m12, c2, m23, depth + 1);
        renderPiece(target, texture, m13, m23, c3, depth + 1);
        c1 = m23;
        c2 = m13;
        c3 = m12;
    }
}

}  // namespace

void renderTriangle(const RasterTarget& target, const RasterTexture& texture, const RasterCorner& c1,
                    const RasterCorner& c2, const RasterCorner& c3) {
    renderPiece(target, texture, c1, c2, c3, 0);
}

}  // namespace korvane
