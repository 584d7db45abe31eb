// The lanes' march with AVX2, chosen when the program starts on a processor that has it; elsewhere (and in
// the web build) every column is cast alone. Each lane repeats the single caster's arithmetic exactly.
#include "engine3d/TerrainLanes.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KORVANE_MARCH_LANES 1
#endif

namespace korvane {

namespace {
bool g_lanesAllowed = true;
}  // namespace

void allowLanes(bool allowed) { g_lanesAllowed = allowed; }

#ifdef KORVANE_MARCH_LANES

namespace {

using Lanes = int32_t __attribute__((vector_size(32)));
using UnsignedLanes = uint32_t __attribute__((vector_size(32)));

#define KORVANE_AVX2 __attribute__((target("avx2"), always_inline)) inline

KORVANE_AVX2 Lanes loadLanes(const int32_t* from) {
    Lanes lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

KORVANE_AVX2 void storeLanes(int32_t* to, Lanes lanes) { std::memcpy(to, &lanes, sizeof lanes); }

// Positions wrap like the map: added as unsigned lanes.
KORVANE_AVX2 Lanes wrapAddLanes(Lanes a, Lanes b) {
    return reinterpret_cast<Lanes>(reinterpret_cast<UnsignedLanes>(a) + reinterpret_cast<UnsignedLanes>(b));
}

// Halved towards zero, as the single caster's division by two.
KORVANE_AVX2 Lanes halfLanes(Lanes v) {
    return (v + reinterpret_cast<Lanes>(reinterpret_cast<UnsignedLanes>(v) >> 31)) >> 1;
}

// The packed cells' bilinear heights at (x, z); the product of the z fraction and the edge difference is
// split at bit 12 so that it fits 32 bits and still rounds down as the 64-bit product does.
KORVANE_AVX2 Lanes heightsAt(const PackedCell* cells, Lanes x, Lanes z) {
    const Lanes index = ((z >> 8) & 0xFF00) | ((x >> 16) & 0xFF);
    const int* words = reinterpret_cast<const int*>(cells);
    const Lanes cornerAndRise = reinterpret_cast<Lanes>(_mm256_i32gather_epi32(words, reinterpret_cast<__m256i>(index), 8));
    const Lanes steps = reinterpret_cast<Lanes>(_mm256_i32gather_epi32(words + 1, reinterpret_cast<__m256i>(index), 8));
    const Lanes top = ((cornerAndRise << 16) >> 16) << 12;
    const Lanes bottom = top + (((steps << 16) >> 16) << 12);
    const Lanes fx = (x >> 4) & 0xFFF;
    const Lanes upper = top + (cornerAndRise >> 16) * fx;
    const Lanes lower = bottom + (steps >> 16) * fx;
    const Lanes fz = (z >> 4) & 0xFFF;
    const Lanes change = lower - upper;
    return upper + fz * (change >> 12) + ((fz * (change & 0xFFF)) >> 12);
}

// ceil(a / b) for positive b, through doubles: for 32-bit operands the rounded quotient never crosses an
// integer, so the result is exact.
KORVANE_AVX2 Lanes ceilDivLanes(Lanes a, Lanes b) {
    const __m256i av = reinterpret_cast<__m256i>(a), bv = reinterpret_cast<__m256i>(b);
    const __m256d low = _mm256_ceil_pd(_mm256_div_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(av)),
                                                     _mm256_cvtepi32_pd(_mm256_castsi256_si128(bv))));
    const __m256d high = _mm256_ceil_pd(_mm256_div_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(av, 1)),
                                                      _mm256_cvtepi32_pd(_mm256_extracti128_si256(bv, 1))));
    return reinterpret_cast<Lanes>(_mm256_set_m128i(_mm256_cvttpd_epi32(high), _mm256_cvttpd_epi32(low)));
}

KORVANE_AVX2 bool anyLane(Lanes mask) {
    const __m256i m = reinterpret_cast<__m256i>(mask);
    return !_mm256_testz_si256(m, m);
}

// The state of every lane's ray, as the single caster keeps it for one column.
struct Rays {
    Lanes x, z, stepX, stepZ, distance, ray, rayChange, rowRise, growth, step, doubleBelow, row, active;
};

KORVANE_AVX2 Rays startRays(const RayStart* starts, int32_t count, const MarchBounds& bounds) {
    int32_t v[13][kMarchLanes];
    for (int32_t lane = 0; lane < kMarchLanes; ++lane) {
        const bool used = lane < count;
        const RayStart& s = starts[used ? lane : 0];
        const int32_t values[13] = {s.x, s.z, used ? s.stepX : 0, used ? s.stepZ : 0, used ? s.distance : bounds.far,
                                    static_cast<int32_t>(s.ray), used ? static_cast<int32_t>(s.rayChange) : 0,
                                    static_cast<int32_t>(s.rowRise), used ? static_cast<int32_t>(s.rowRiseGrowth) : 0,
                                    used ? 1 : 0, 16, bounds.bottom, 0};
        for (int32_t k = 0; k < 13; ++k) v[k][lane] = values[k];
    }
    Rays r;
    Lanes* fields[13] = {&r.x, &r.z, &r.stepX, &r.stepZ, &r.distance, &r.ray, &r.rayChange, &r.rowRise, &r.growth,
                         &r.step, &r.doubleBelow, &r.row, &r.active};
    for (int32_t k = 0; k < 13; ++k) *fields[k] = loadLanes(v[k]);
    r.active = r.distance < bounds.far;
    return r;
}

// A finished lane stops moving: with no step its position, distance and ray stay where they are.
KORVANE_AVX2 void stopFinished(Rays& r, int32_t far) {
    r.active &= r.distance < far;
    r.step &= r.active, r.stepX &= r.active, r.stepZ &= r.active, r.rayChange &= r.active, r.growth &= r.active;
}

// One turn of every lane: a step, then a miss (the step may double), an overshoot (back, at half the step)
// or a hit (the rows below the ground filled, the column ended at the top row).
KORVANE_AVX2 void turn(Rays& r, const MarchBounds& bounds, MarchTurn& out) {
    r.x = wrapAddLanes(r.x, r.stepX);
    r.z = wrapAddLanes(r.z, r.stepZ);
    r.ray += r.rayChange;
    const Lanes h = heightsAt(bounds.cells, r.x, r.z);
    const Lanes ground8 = h << 3;
    const Lanes above = ground8 - r.ray;
    const Lanes miss = above < 1;
    const Lanes over = ~miss & (r.step >= 2) & (above > r.rowRise);
    const Lanes hit = ~miss & ~over & r.active;
    Lanes nextGrowth = r.growth;

    const Lanes twice = miss & (r.step < r.doubleBelow);
    r.step += r.step & twice, r.stepX += r.stepX & twice, r.stepZ += r.stepZ & twice;
    r.rayChange += r.rayChange & twice;
    nextGrowth += r.growth & twice;
    r.doubleBelow = miss ? (twice ? r.doubleBelow : Lanes{} + 16) : Lanes{};
    r.rowRise += r.growth & miss;

    r.x = wrapAddLanes(r.x, -(r.stepX & over));
    r.z = wrapAddLanes(r.z, -(r.stepZ & over));
    r.distance -= r.step & over;
    r.ray -= r.rayChange & over;
    r.step = over ? r.step >> 1 : r.step;
    r.stepX = over ? halfLanes(r.stepX) : r.stepX;
    r.stepZ = over ? halfLanes(r.stepZ) : r.stepZ;
    r.rayChange = over ? halfLanes(r.rayChange) : r.rayChange;
    nextGrowth = over ? r.growth >> 1 : nextGrowth;

    const Lanes wanted = ceilDivLanes(above, r.rowRise);
    const Lanes room = r.row - bounds.top;
    const Lanes filled = (wanted < room ? wanted : room) & hit;
    r.ray += filled * r.rowRise;
    r.rayChange += filled * r.growth;
    r.row -= filled;
    r.rowRise += r.growth & hit;

    storeLanes(out.x, r.x);
    storeLanes(out.z, r.z);
    storeLanes(out.slope, h - heightsAt(bounds.cells, wrapAddLanes(r.x, Lanes{} + kWorldUnit / 2),
                                        wrapAddLanes(r.z, Lanes{} + kWorldUnit / 2)));
    storeLanes(out.distance, r.distance);
    storeLanes(out.rows, (filled + 1) & hit);

    r.distance = (hit & (wanted > room)) ? Lanes{} + bounds.far : r.distance;
    r.distance += r.step;
    r.growth = nextGrowth;
    stopFinished(r, bounds.far);
}

__attribute__((target("avx2"))) int32_t marchWithAvx2(const RayStart* starts, int32_t count,
                                                      const MarchBounds& bounds, MarchTurn* turns, int32_t maxTurns) {
    Rays rays = startRays(starts, count, bounds);
    stopFinished(rays, bounds.far);
    int32_t used = 0;
    while (anyLane(rays.active)) {
        if (used == maxTurns) return -1;
        turn(rays, bounds, turns[used++]);
    }
    return used;
}

}  // namespace

bool lanesAvailable() { return g_lanesAllowed && __builtin_cpu_supports("avx2"); }

int32_t marchLanes(const RayStart* starts, int32_t count, const MarchBounds& bounds, MarchTurn* turns,
                   int32_t maxTurns) {
    return marchWithAvx2(starts, count, bounds, turns, maxTurns);
}

#else

bool lanesAvailable() { return false; }

int32_t marchLanes(const RayStart*, int32_t, const MarchBounds&, MarchTurn*, int32_t) { return -1; }

#endif

}  // namespace korvane
