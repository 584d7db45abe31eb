// The lanes' march and colouring with AVX2 intrinsics, used where the processor has it; elsewhere (and in
// the web build) every column is cast alone. Each lane repeats the single caster's arithmetic exactly.
#include "engine3d/TerrainLanes.h"

#include <algorithm>
#include <bit>

#include "runtime/Lanes.h"

namespace korvane {

bool marchLanesAvailable() { return lanesAvailable(); }

#ifdef KORVANE_EIGHT_LANES

namespace {

using Lanes = __m256i;

#define KORVANE_AVX2 __attribute__((target("avx2"), always_inline)) inline

KORVANE_AVX2 Lanes splat(int32_t v) { return _mm256_set1_epi32(v); }
KORVANE_AVX2 Lanes add(Lanes a, Lanes b) { return _mm256_add_epi32(a, b); }  // wraps, as map positions do
KORVANE_AVX2 Lanes sub(Lanes a, Lanes b) { return _mm256_sub_epi32(a, b); }
KORVANE_AVX2 Lanes mul(Lanes a, Lanes b) { return _mm256_mullo_epi32(a, b); }
KORVANE_AVX2 Lanes both(Lanes a, Lanes b) { return _mm256_and_si256(a, b); }
KORVANE_AVX2 Lanes either(Lanes a, Lanes b) { return _mm256_or_si256(a, b); }
KORVANE_AVX2 Lanes butNot(Lanes a, Lanes not_) { return _mm256_andnot_si256(not_, a); }  // a & ~not_
KORVANE_AVX2 Lanes greater(Lanes a, Lanes b) { return _mm256_cmpgt_epi32(a, b); }   // all ones where a > b
KORVANE_AVX2 Lanes equal(Lanes a, Lanes b) { return _mm256_cmpeq_epi32(a, b); }
KORVANE_AVX2 Lanes pick(Lanes mask, Lanes yes, Lanes no) { return _mm256_blendv_epi8(no, yes, mask); }
KORVANE_AVX2 Lanes load(const int32_t* from) { return _mm256_loadu_si256(reinterpret_cast<const Lanes*>(from)); }
KORVANE_AVX2 void store(int32_t* to, Lanes lanes) { _mm256_storeu_si256(reinterpret_cast<Lanes*>(to), lanes); }
KORVANE_AVX2 bool anyLane(Lanes mask) { return !_mm256_testz_si256(mask, mask); }
KORVANE_AVX2 int32_t laneBits(Lanes mask) { return _mm256_movemask_ps(_mm256_castsi256_ps(mask)); }

// The march's constants, read from memory where they are used: built in the loop instead (as the compiler
// would, short of registers), each would cost three instructions a turn.
struct alignas(32) Splat {
    int32_t lanes[kMarchLanes];
};
constexpr Splat splatOf(int32_t v) { return {{v, v, v, v, v, v, v, v}}; }
struct LaneConstants {
    Splat rowBits, columnBits, fraction;        // of the cell index and the height's fractions
    Splat one, maxStep;                         // of the rows a hit fills and the step's doubling
    Splat halfUnit, darkest, brightest, light;  // of the shade's sample and factor
    Splat texelBits, depthBits, depthStart;     // of the texel index and the depth byte
};
constexpr LaneConstants kLaneConstants = {
    .rowBits = splatOf(0xFF00),
    .columnBits = splatOf(0xFF),
    .fraction = splatOf(0xFFF),
    .one = splatOf(1),
    .maxStep = splatOf(kMaxStep),
    .halfUnit = splatOf(kWorldUnit / 2),
    .darkest = splatOf(kDarkestSlope),
    .brightest = splatOf(kBrightestSlope),
    .light = splatOf(kFixedOne),
    .texelBits = splatOf(63),
    .depthBits = splatOf(~7),
    .depthStart = splatOf(16),
};
KORVANE_AVX2 Lanes of(const Splat& constant) { return _mm256_load_si256(reinterpret_cast<const Lanes*>(constant.lanes)); }

// Halved towards zero, as the single caster's division by two.
KORVANE_AVX2 Lanes halved(Lanes v) { return _mm256_srai_epi32(add(v, _mm256_srli_epi32(v, 31)), 1); }

// The packed cells' bilinear heights at (x, z); the product of the z fraction and the edge difference is
// split at bit 12 so that it fits 32 bits and still rounds down as the 64-bit product does.
KORVANE_AVX2 Lanes heightsAt(const PackedCell* cells, const LaneConstants& k, Lanes x, Lanes z) {
    const Lanes index = either(both(_mm256_srli_epi32(z, 8), of(k.rowBits)), both(_mm256_srli_epi32(x, 16), of(k.columnBits)));
    const int* words = reinterpret_cast<const int*>(cells);
    // Each cell as two words (little-endian): the corner and the top rise, the bottom step and rise.
    const Lanes cornerAndRise = _mm256_i32gather_epi32(words, index, 8);
    const Lanes steps = _mm256_i32gather_epi32(words + 1, index, 8);
    // The low halves are the corner and the bottom step, both wanted times 4096.
    const Lanes top = _mm256_srai_epi32(_mm256_slli_epi32(cornerAndRise, 16), 4);
    const Lanes bottom = add(top, _mm256_srai_epi32(_mm256_slli_epi32(steps, 16), 4));
    const Lanes fx = both(_mm256_srai_epi32(x, 4), of(k.fraction));
    const Lanes upper = add(top, mul(_mm256_srai_epi32(cornerAndRise, 16), fx));
    const Lanes lower = add(bottom, mul(_mm256_srai_epi32(steps, 16), fx));
    const Lanes fz = both(_mm256_srai_epi32(z, 4), of(k.fraction));
    const Lanes change = sub(lower, upper);
    return add(add(upper, mul(fz, _mm256_srai_epi32(change, 12))),
               _mm256_srai_epi32(mul(fz, both(change, of(k.fraction))), 12));
}

// ceil(a / b) for positive b, through doubles: for 32-bit operands the rounded quotient never crosses an
// integer, so the result is exact.
KORVANE_AVX2 Lanes ceilDivLanes(Lanes a, Lanes b) {
    const __m256d low = _mm256_ceil_pd(_mm256_div_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(a)),
                                                     _mm256_cvtepi32_pd(_mm256_castsi256_si128(b))));
    const __m256d high = _mm256_ceil_pd(_mm256_div_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(a, 1)),
                                                      _mm256_cvtepi32_pd(_mm256_extracti128_si256(b, 1))));
    return _mm256_set_m128i(_mm256_cvttpd_epi32(high), _mm256_cvttpd_epi32(low));
}

// ceil(above / rowRise) for positive values. A hit mostly fills one to four rows, counted by comparing
// with the first multiples of the row rise (which the view's bounds keep within 32 bits); the division,
// slow to wait for, is left to the lanes of the turns that need it.
KORVANE_AVX2 Lanes rowsBelowGround(const LaneConstants& k, Lanes above, Lanes rowRise, Lanes hit) {
    const Lanes twice = add(rowRise, rowRise);
    const Lanes beyond = greater(above, add(twice, twice));
    // The comparisons are -1 where true, so subtracting them counts.
    const Lanes rows = sub(sub(sub(of(k.one), greater(above, rowRise)), greater(above, twice)),
                           greater(above, add(twice, rowRise)));
    return anyLane(both(beyond, hit)) ? pick(beyond, ceilDivLanes(above, rowRise), rows) : rows;
}

// The lanes' start (ray heights already known to fit 32 bits): a lane beyond `count` starts finished,
// with no step, so it never moves.
template <class Field>
KORVANE_AVX2 Lanes startLanes(const RayStart* starts, int32_t count, Field RayStart::*field, int32_t unused) {
    int32_t values[kMarchLanes];
    for (int32_t lane = 0; lane < kMarchLanes; ++lane)
        values[lane] = lane < count ? static_cast<int32_t>(starts[lane].*field) : unused;
    return load(values);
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
    const Lanes far = splat(bounds.far), top = splat(bounds.top), stride = splat(bounds.stride);
    const Lanes heightMask = splat(bounds.heightMask), widthMask = splat(bounds.widthMask);
    Lanes x = startLanes(starts, count, &RayStart::x, 0), z = startLanes(starts, count, &RayStart::z, 0);
    Lanes stepX = startLanes(starts, count, &RayStart::stepX, 0);
    Lanes stepZ = startLanes(starts, count, &RayStart::stepZ, 0);
    Lanes distance = startLanes(starts, count, &RayStart::distance, bounds.far);
    Lanes ray = startLanes(starts, count, &RayStart::ray, 0);
    Lanes rayChange = startLanes(starts, count, &RayStart::rayChange, 0);
    Lanes rowRise = startLanes(starts, count, &RayStart::rowRise, 1);
    Lanes growth = startLanes(starts, count, &RayStart::rowRiseGrowth, 0);
    Lanes active = greater(far, distance);
    Lanes step = both(of(k.one), active), doubleBelow = of(k.maxStep), row = splat(bounds.bottom);
    turnCount = 0;
    while (anyLane(active)) {
        if (turnCount == maxTurns) return false;
        int32_t* const out = turns + turnCount++ * kTurnWords;
        x = add(x, stepX), z = add(z, stepZ), ray = add(ray, rayChange);
        const Lanes h = heightsAt(cells, k, x, z);
        const Lanes above = sub(_mm256_slli_epi32(h, 3), ray);
        const Lanes miss = greater(of(k.one), above);
        const Lanes over = butNot(both(greater(step, of(k.one)), greater(above, rowRise)), miss);
        const Lanes hit = butNot(active, either(miss, over));
        Lanes nextGrowth = growth;

        // A miss doubles the step while it may, else allows doubling again.
        const Lanes twice = both(miss, greater(doubleBelow, step));
        step = add(step, both(step, twice)), stepX = add(stepX, both(stepX, twice));
        stepZ = add(stepZ, both(stepZ, twice)), rayChange = add(rayChange, both(rayChange, twice));
        nextGrowth = add(nextGrowth, both(growth, twice));
        doubleBelow = both(miss, pick(twice, doubleBelow, of(k.maxStep)));
        rowRise = add(rowRise, both(growth, miss));

        // An overshoot steps back and goes on at half the step.
        x = sub(x, both(stepX, over)), z = sub(z, both(stepZ, over));
        distance = sub(distance, both(step, over)), ray = sub(ray, both(rayChange, over));
        step = pick(over, _mm256_srai_epi32(step, 1), step);
        stepX = pick(over, halved(stepX), stepX), stepZ = pick(over, halved(stepZ), stepZ);
        rayChange = pick(over, halved(rayChange), rayChange);
        nextGrowth = pick(over, _mm256_srai_epi32(growth, 1), nextGrowth);

        // A hit fills the rows below the ground, up to the top row.
        const Lanes wanted = rowsBelowGround(k, above, rowRise, hit);
        const Lanes room = sub(row, top);
        const Lanes filled = both(_mm256_min_epi32(wanted, room), hit);
        ray = add(ray, mul(filled, rowRise)), rayChange = add(rayChange, mul(filled, growth));
        row = sub(row, filled);
        rowRise = add(rowRise, both(growth, hit));

        store(out + kTurnX * kMarchLanes, x);
        store(out + kTurnZ * kMarchLanes, z);
        const Lanes mapRow = _mm256_srli_epi32(both(z, heightMask), kFixedShift);
        const Lanes mapPixel = _mm256_srli_epi32(both(x, widthMask), 11);
        store(out + kTurnKey * kMarchLanes, add(_mm256_slli_epi32(mapRow, 16), mapPixel));
        const Lanes next = heightsAt(cells, k, add(x, of(k.halfUnit)), add(z, of(k.halfUnit)));
        const Lanes slope = _mm256_min_epi32(_mm256_max_epi32(sub(h, next), of(k.darkest)), of(k.brightest));
        store(out + kTurnLight * kMarchLanes, add(slope, of(k.light)));  // shadeLight in lanes
        const Lanes u = both(_mm256_srai_epi32(x, 13), of(k.texelBits)), v = both(_mm256_srai_epi32(z, 13), of(k.texelBits));
        store(out + kTurnTexel * kMarchLanes, either(_mm256_slli_epi32(v, 6), u));
        const Lanes depth = _mm256_slli_epi32(add(both(distance, of(k.depthBits)), of(k.depthStart)), 21);
        store(out + kTurnDepth * kMarchLanes, both(depth, hit));
        store(out + kTurnFill * kMarchLanes, mul(filled, stride));

        // A column whose top row is filled ends.
        distance = pick(both(hit, greater(wanted, room)), far, distance);
        distance = add(distance, step);
        growth = nextGrowth;
        active = both(active, greater(far, distance));
        step = both(step, active), stepX = both(stepX, active), stepZ = both(stepZ, active);
        rayChange = both(rayChange, active), growth = both(growth, active);
    }
    return true;
}

// Links each lane's hits, last to first, so that painting a lane visits only its hits.
__attribute__((target("avx2"))) void linkHits(int32_t* turns, int32_t end, int32_t* firstHits) {
    Lanes next = splat(end);
    for (int32_t place = end - kTurnWords; place >= 0; place -= kTurnWords) {
        store(turns + place + kTurnNextHit * kMarchLanes, next);
        const Lanes missed = equal(load(turns + place + kTurnDepth * kMarchLanes), _mm256_setzero_si256());
        next = pick(missed, next, splat(place));
    }
    store(firstHits, next);
}

// The channel at `kShift` of eight texels lit by the shade's factors, at most 255: the map's shade
// clamps every channel it brightens.
template <int kShift>
KORVANE_AVX2 Lanes litChannel(Lanes texel, Lanes light) {
    const Lanes most = splat(0xFF);
    const Lanes channel = both(_mm256_srli_epi32(texel, kShift), most);
    const Lanes lit = _mm256_srli_epi32(mul(channel, light), kFixedShift);
    return _mm256_slli_epi32(_mm256_min_epi32(lit, most), kShift);
}

// The styles of a turn's hits: from the kept span of each hit's row, or asked where the hit lies outside it.
KORVANE_AVX2 Lanes stylesOf(const int32_t* turn, Lanes hit, const LaneGround& ground, LaneStyles& styles) {
    const Lanes zero = _mm256_setzero_si256();
    const Lanes key = load(turn + kTurnKey * kMarchLanes);
    const Lanes row = _mm256_slli_epi32(_mm256_min_epi32(_mm256_srli_epi32(key, 16), splat(ground.lastRow)), 2);
    const Lanes pixel = both(key, splat(0xFFFF));
    const Lanes from = _mm256_mask_i32gather_epi32(zero, ground.spans, row, hit, 4);
    const Lanes to = _mm256_mask_i32gather_epi32(zero, ground.spans + 1, row, hit, 4);
    const Lanes style = _mm256_mask_i32gather_epi32(zero, ground.spans + 2, row, hit, 4);
    const Lanes inside = butNot(greater(to, pixel), greater(from, pixel));
    const int32_t outside = laneBits(butNot(hit, inside));
    if (outside == 0) return style;
    alignas(32) int32_t asked[kMarchLanes];
    store(asked, style);
    for (int32_t lanes = outside; lanes != 0; lanes &= lanes - 1) {
        const int32_t lane = std::countr_zero(static_cast<uint32_t>(lanes));
        asked[lane] = styles.styleOutsideSpan(turn[kTurnX * kMarchLanes + lane], turn[kTurnZ * kMarchLanes + lane]);
    }
    return load(asked);
}

// Has the texels of every style the hits show copied, the first time each shows in this rendering.
KORVANE_AVX2 void copyShownStyles(Lanes style, Lanes hit, const LaneGround& ground, LaneStyles& styles) {
    const Lanes zero = _mm256_setzero_si256();
    const Lanes copied = _mm256_mask_i32gather_epi32(zero, ground.copied, style, hit, 4);
    const int32_t uncopied = laneBits(both(equal(copied, zero), hit));
    if (uncopied == 0) return;
    alignas(32) int32_t shown[kMarchLanes];
    store(shown, style);
    for (int32_t lanes = uncopied; lanes != 0; lanes &= lanes - 1) {
        const int32_t lane = std::countr_zero(static_cast<uint32_t>(lanes));
        if (ground.copied[shown[lane]] == 0) styles.copyTexels(shown[lane]);
    }
}

__attribute__((target("avx2"))) void colourWithAvx2(int32_t* turns, int32_t end, const LaneGround& ground,
                                                    LaneStyles& styles) {
    const Lanes zero = _mm256_setzero_si256();
    for (int32_t place = 0; place < end; place += kTurnWords) {
        int32_t* const turn = turns + place;
        const Lanes depth = load(turn + kTurnDepth * kMarchLanes);
        const Lanes hit = butNot(splat(-1), equal(depth, zero));
        if (!anyLane(hit)) continue;
        const Lanes style = stylesOf(turn, hit, ground, styles);
        copyShownStyles(style, hit, ground, styles);
        const Lanes index = either(_mm256_slli_epi32(style, 12), load(turn + kTurnTexel * kMarchLanes));
        const Lanes texel = _mm256_mask_i32gather_epi32(zero, ground.texels, index, hit, 4);
        const Lanes light = load(turn + kTurnLight * kMarchLanes);
        const Lanes colour = either(either(litChannel<0>(texel, light), litChannel<8>(texel, light)),
                                    either(litChannel<16>(texel, light), depth));
        store(turn + kTurnTexel * kMarchLanes, colour);
    }
}

// Copied in lanes: a library copy of this size may take a string instruction, which callgrind counts by
// the byte.
__attribute__((target("avx2"))) void copyWithAvx2(const int32_t* texels, int32_t flat, int32_t* to) {
    const Lanes colour = splat(flat);
    for (int32_t i = 0; i < kStyleTexels; i += kMarchLanes) store(to + i, texels != nullptr ? load(texels + i) : colour);
}

}  // namespace

int32_t marchLanes(const RayStart* starts, int32_t count, const MarchBounds& bounds, int32_t* turns,
                   int32_t maxTurns, int32_t* firstHits) {
    int32_t turnCount = 0;
    if (!marchWithAvx2(starts, count, bounds, turns, maxTurns, turnCount)) return -1;
    linkHits(turns, turnCount * kTurnWords, firstHits);
    return turnCount * kTurnWords;
}

bool colourTurns(int32_t* turns, int32_t end, const LaneGround& ground, LaneStyles& styles) {
    colourWithAvx2(turns, end, ground, styles);
    return true;
}

void copyStyleTexels(const int32_t* texels, int32_t flat, int32_t* to) { copyWithAvx2(texels, flat, to); }

#else

int32_t marchLanes(const RayStart*, int32_t, const MarchBounds&, int32_t*, int32_t, int32_t*) { return -1; }
bool colourTurns(int32_t*, int32_t, const LaneGround&, LaneStyles&) { return false; }
void copyStyleTexels(const int32_t* texels, int32_t flat, int32_t* to) {
    if (texels != nullptr) std::copy_n(texels, kStyleTexels, to);
    else std::fill_n(to, kStyleTexels, flat);
}

#endif

}  // namespace korvane
