// The lanes' march with AVX2, used where the processor has it; elsewhere (and in the web build) every
// column is cast alone. Each lane repeats the single caster's arithmetic exactly.
#include "engine3d/TerrainLanes.h"

#include <cstring>

namespace korvane {

#ifdef KORVANE_EIGHT_LANES

namespace {

using Lanes = int32_t __attribute__((vector_size(32)));
using UnsignedLanes = uint32_t __attribute__((vector_size(32)));

#define KORVANE_AVX2 __attribute__((target("avx2"), always_inline)) inline

// The march's constants, read from memory where they are used: built in the loop instead (as the compiler
// would, short of registers), each would cost three instructions a turn.
struct LaneConstants {
    Lanes rowBits, columnBits, fraction;        // of the cell index and the height's fractions
    Lanes one, maxStep;                         // of the rows a hit fills and the step's doubling
    Lanes halfUnit, darkest, brightest, light;  // of the shade's sample and factor
    Lanes texelBits, depthBits, depthStart;     // of the texel index and the depth byte
};
alignas(32) const LaneConstants kLaneConstants = {
    .rowBits = Lanes{} + 0xFF00,
    .columnBits = Lanes{} + 0xFF,
    .fraction = Lanes{} + 0xFFF,
    .one = Lanes{} + 1,
    .maxStep = Lanes{} + kMaxStep,
    .halfUnit = Lanes{} + kWorldUnit / 2,
    .darkest = Lanes{} + kDarkestSlope,
    .brightest = Lanes{} + kBrightestSlope,
    .light = Lanes{} + kFixedOne,
    .texelBits = Lanes{} + 63,
    .depthBits = Lanes{} + ~7,
    .depthStart = Lanes{} + 16,
};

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
KORVANE_AVX2 Lanes heightsAt(const PackedCell* cells, const LaneConstants& k, Lanes x, Lanes z) {
    const Lanes index = ((z >> 8) & k.rowBits) | ((x >> 16) & k.columnBits);
    const int* words = reinterpret_cast<const int*>(cells);
    const __m256i at = reinterpret_cast<__m256i>(index);
    // Each cell as two words (little-endian): the corner and the top rise, the bottom step and rise.
    const Lanes cornerAndRise = reinterpret_cast<Lanes>(_mm256_i32gather_epi32(words, at, 8));
    const Lanes steps = reinterpret_cast<Lanes>(_mm256_i32gather_epi32(words + 1, at, 8));
    // The low halves are the corner and the bottom step, both wanted times 4096.
    const Lanes top = (cornerAndRise << 16) >> 4;
    const Lanes bottom = top + ((steps << 16) >> 4);
    const Lanes fx = (x >> 4) & k.fraction;
    const Lanes upper = top + (cornerAndRise >> 16) * fx;
    const Lanes lower = bottom + (steps >> 16) * fx;
    const Lanes fz = (z >> 4) & k.fraction;
    const Lanes change = lower - upper;
    return upper + fz * (change >> 12) + ((fz * (change & k.fraction)) >> 12);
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

// ceil(above / rowRise) for positive values. A hit mostly fills one to four rows, counted by comparing
// with the first multiples of the row rise (which the view's bounds keep within 32 bits); the division,
// slow to wait for, is left to the lanes of the turns that need it.
KORVANE_AVX2 Lanes rowsBelowGround(const LaneConstants& k, Lanes above, Lanes rowRise, Lanes hit) {
    const Lanes twice = rowRise + rowRise;
    const Lanes beyond = above > twice + twice;
    const Lanes rows = k.one - (above > rowRise) - (above > twice) - (above > twice + rowRise);
    return anyLane(beyond & hit) ? (beyond ? ceilDivLanes(above, rowRise) : rows) : rows;
}

// The lanes' start (ray heights already known to fit 32 bits): a lane beyond `count` starts finished,
// with no step, so it never moves.
template <class Field>
KORVANE_AVX2 Lanes startLanes(const RayStart* starts, int32_t count, Field RayStart::*field, int32_t unused) {
    int32_t values[kMarchLanes];
    for (int32_t lane = 0; lane < kMarchLanes; ++lane)
        values[lane] = lane < count ? static_cast<int32_t>(starts[lane].*field) : unused;
    return loadLanes(values);
}

// Every lane takes the single caster's turns: a step, then a miss (the step may double), an overshoot
// (back, on at half the step) or a hit (the rows below the ground filled; at the top row the column
// ends). A lane whose distance reaches the far limit stops: with no step its position, distance and
// ray stay where they are. The state is held in locals so that it can stay in registers.
__attribute__((target("avx2"))) bool marchWithAvx2(const RayStart* starts, int32_t count, const MarchBounds& bounds,
                                                   int32_t* turns, int32_t maxTurns, int32_t& turnCount) {
    const PackedCell* const cells = bounds.cells;
    const LaneConstants* constants = &kLaneConstants;
    asm("" : "+r"(constants));  // kept opaque, so that the constants stay in memory
    const LaneConstants& k = *constants;
    const Lanes far = Lanes{} + bounds.far, top = Lanes{} + bounds.top;
    Lanes x = startLanes(starts, count, &RayStart::x, 0), z = startLanes(starts, count, &RayStart::z, 0);
    Lanes stepX = startLanes(starts, count, &RayStart::stepX, 0);
    Lanes stepZ = startLanes(starts, count, &RayStart::stepZ, 0);
    Lanes distance = startLanes(starts, count, &RayStart::distance, bounds.far);
    Lanes ray = startLanes(starts, count, &RayStart::ray, 0);
    Lanes rayChange = startLanes(starts, count, &RayStart::rayChange, 0);
    Lanes rowRise = startLanes(starts, count, &RayStart::rowRise, 1);
    Lanes growth = startLanes(starts, count, &RayStart::rowRiseGrowth, 0);
    Lanes active = distance < far;
    Lanes step = k.one & active, doubleBelow = k.maxStep, row = Lanes{} + bounds.bottom;
    turnCount = 0;
    while (anyLane(active)) {
        if (turnCount == maxTurns) return false;
        int32_t* const out = turns + turnCount++ * kTurnWords;
        x = wrapAddLanes(x, stepX), z = wrapAddLanes(z, stepZ), ray += rayChange;
        const Lanes h = heightsAt(cells, k, x, z);
        const Lanes above = (h << 3) - ray;
        const Lanes miss = above < 1;
        const Lanes over = ~miss & (step >= 2) & (above > rowRise);
        const Lanes hit = ~(miss | over) & active;
        Lanes nextGrowth = growth;

        const Lanes twice = miss & (step < doubleBelow);
        step += step & twice, stepX += stepX & twice, stepZ += stepZ & twice, rayChange += rayChange & twice;
        nextGrowth += growth & twice;
        doubleBelow = miss ? (twice ? doubleBelow : k.maxStep) : Lanes{};
        rowRise += growth & miss;

        x = wrapAddLanes(x, -(stepX & over)), z = wrapAddLanes(z, -(stepZ & over));
        distance -= step & over, ray -= rayChange & over;
        step = over ? step >> 1 : step;
        stepX = over ? halfLanes(stepX) : stepX, stepZ = over ? halfLanes(stepZ) : stepZ;
        rayChange = over ? halfLanes(rayChange) : rayChange;
        nextGrowth = over ? growth >> 1 : nextGrowth;

        const Lanes wanted = rowsBelowGround(k, above, rowRise, hit);
        const Lanes room = row - top;
        const Lanes filled = (wanted < room ? wanted : room) & hit;
        ray += filled * rowRise, rayChange += filled * growth, row -= filled;
        rowRise += growth & hit;

        storeLanes(out + kTurnX * kMarchLanes, x);
        storeLanes(out + kTurnZ * kMarchLanes, z);
        const Lanes mapRow = (z & bounds.heightMask) >> kFixedShift, mapPixel = (x & bounds.widthMask) >> 11;
        storeLanes(out + kTurnKey * kMarchLanes, (mapRow << 16) + mapPixel);
        const Lanes slope = h - heightsAt(cells, k, wrapAddLanes(x, k.halfUnit), wrapAddLanes(z, k.halfUnit));
        const Lanes clamped = slope < k.darkest ? k.darkest : slope < k.brightest ? slope : k.brightest;
        storeLanes(out + kTurnLight * kMarchLanes, clamped + k.light);  // shadeLight in lanes
        storeLanes(out + kTurnTexel * kMarchLanes, (((z >> 13) & k.texelBits) << 6) | ((x >> 13) & k.texelBits));
        storeLanes(out + kTurnDepth * kMarchLanes, (((distance & k.depthBits) + k.depthStart) << 21) & hit);
        storeLanes(out + kTurnFill * kMarchLanes, filled * bounds.stride);

        distance = (hit & (wanted > room)) ? far : distance;
        distance += step;
        growth = nextGrowth;
        active &= distance < far;
        step &= active, stepX &= active, stepZ &= active, rayChange &= active, growth &= active;
    }
    return true;
}

// Links each lane's hits, last to first, so that painting a lane visits only its hits.
__attribute__((target("avx2"))) void linkHits(int32_t* turns, int32_t end, int32_t* firstHits) {
    Lanes next = Lanes{} + end;
    for (int32_t place = end - kTurnWords; place >= 0; place -= kTurnWords) {
        storeLanes(turns + place + kTurnNextHit * kMarchLanes, next);
        next = loadLanes(turns + place + kTurnDepth * kMarchLanes) != 0 ? Lanes{} + place : next;
    }
    storeLanes(firstHits, next);
}

}  // namespace

int32_t marchLanes(const RayStart* starts, int32_t count, const MarchBounds& bounds, int32_t* turns,
                   int32_t maxTurns, int32_t* firstHits) {
    int32_t turnCount = 0;
    if (!marchWithAvx2(starts, count, bounds, turns, maxTurns, turnCount)) return -1;
    linkHits(turns, turnCount * kTurnWords, firstHits);
    return turnCount * kTurnWords;
}

#else

int32_t marchLanes(const RayStart*, int32_t, const MarchBounds&, int32_t*, int32_t, int32_t*) { return -1; }

#endif

}  // namespace korvane
