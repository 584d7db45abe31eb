// Eight columns of the terrain ray caster marched side by side in vector lanes: the rays' steps, hits
// and the rows each hit fills, exactly as the column-by-column caster takes them. The hits' colours are
// left to the caster: in lanes where the map's style answers do not depend on the order of asking,
// otherwise column by column in the single caster's order.
#pragma once
#include <cstdint>

#include "runtime/Lanes.h"
#include "vector/MapQuery.h"
#include "vector/VpolyTerrain.h"

namespace korvane {

constexpr int32_t kMarchLanes = 8;
// The longest step a ray takes, in sixteenths of a unit; its step doubles towards it while it misses.
constexpr int32_t kMaxStep = 16;
// The slopes beyond which the map's shade lights or darkens no further (below the darkest it halves).
constexpr int32_t kDarkestSlope = -0x4000, kBrightestSlope = 0x2000;

// Where one column's ray starts and how it moves for a step of a sixteenth of a unit.
struct RayStart {
    int32_t x = 0, z = 0, stepX = 0, stepZ = 0, distance = 0;
    int64_t ray = 0, rayChange = 0, rowRise = 0, rowRiseGrowth = 0;
};

// The march's record of a turn: for each field, its word for each of the eight lanes. The fields: where
// the ray met the ground, its span key (map row times 0x10000 plus the sixteenth of a map pixel), the
// index of the texel there in a ground texture, the shade's factor (shadeLight of the height change
// towards the shade's sample), the depth byte of the distance in place in a pixel (0: the lane did not
// hit), the rows the hit filled times the picture's stride, and the place of the lane's next turn with a
// hit (the end of the record after its last).
enum TurnField : int32_t { kTurnX, kTurnZ, kTurnKey, kTurnTexel, kTurnLight, kTurnDepth, kTurnFill, kTurnNextHit };
// The words of a turn, a power of two: a turn's place is its number shifted.
constexpr int32_t kTurnWords = (kTurnNextHit + 1) * kMarchLanes;
static_assert((kTurnWords & (kTurnWords - 1)) == 0);

// What the lanes need besides their starts: the packed heights, the column's bottom and top rows, how
// far a ray reaches, the picture's stride and the map's size masks.
struct MarchBounds {
    const PackedCell* cells;
    int32_t bottom, top, far, stride, widthMask, heightMask;
};

// The map's shade of a texel by a slope as one factor per channel: c + ((slope * c) >> 15) is
// ((slope + 32768) * c) >> 15, and a slope below -0x4000, which halves the colour, acts as -0x4000.
constexpr int32_t shadeLight(int32_t slope) {
    return (slope < kDarkestSlope ? kDarkestSlope : slope < kBrightestSlope ? slope : kBrightestSlope) + kFixedOne;
}

// The texel's three channels lit by the factor in the lanes of one register, each at most 255; the
// top byte is left undefined. The factor is read straight into every lane.
KORVANE_LANES_CODE inline int32_t lightTexel(int32_t texel, const int32_t& light) {
#ifdef KORVANE_EIGHT_LANES
    const __m128i factor = _mm_castps_si128(_mm_broadcast_ss(reinterpret_cast<const float*>(&light)));
    const __m128i channels = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(texel));
    const __m128i lit = _mm_srli_epi32(_mm_mullo_epi32(channels, factor), kFixedShift);
    const __m128i words = _mm_packus_epi32(lit, lit);
    return _mm_cvtsi128_si32(_mm_packus_epi16(words, words));  // packing saturates at 255
#else
    return shadeBySlope(texel, light - kFixedOne);
#endif
}

// Marches `count` (1..8) rays, recording each turn into `turns` (room for `maxTurns`) and the place of
// each lane's first turn with a hit into `firstHits`, and returns the record's end; -1 when the turns
// would be more than `maxTurns`, leaving the columns to the caster.
int32_t marchLanes(const RayStart* starts, int32_t count, const MarchBounds& bounds, int32_t* turns,
                   int32_t maxTurns, int32_t* firstHits);

}  // namespace korvane
