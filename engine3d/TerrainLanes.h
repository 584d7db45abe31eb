// Eight columns of the terrain ray caster marched side by side in vector lanes, and their hits coloured
// eight at a time. The lanes repeat the single caster's arithmetic (Vterrain::castColumn, the reference
// they are tested against) exactly. Only TerrainLanes.cpp holds vector code, compiled for AVX2 and run
// where the processor has it; this header is plain C++ so that its includers stay portable.
#pragma once
#include <cstdint>

#include "runtime/Fixed.h"
#include "vector/MapQuery.h"

namespace korvane {

constexpr int32_t kMarchLanes = 8;
// The longest step a ray takes, in sixteenths of a unit; its step doubles towards it while it misses.
constexpr int32_t kMaxStep = 16;
// The slopes beyond which the map's shade lights or darkens no further (below the darkest it halves).
constexpr int32_t kDarkestSlope = -0x4000, kBrightestSlope = 0x2000;
// A ground texture's texels, and the styles a map edge can name (six bits).
constexpr int32_t kStyleTexels = kGroundTextureSize * kGroundTextureSize;
constexpr int32_t kLaneStyles = 64;

// Where one column's ray starts and how it moves for a step of a sixteenth of a unit.
struct RayStart {
    int32_t x = 0, z = 0, stepX = 0, stepZ = 0, distance = 0;
    int64_t ray = 0, rayChange = 0, rowRise = 0, rowRiseGrowth = 0;
};

// The march's record of a turn: for each field, its word for each of the eight lanes. The fields: where
// the ray met the ground, its span key (map row times 0x10000 plus the sixteenth of a map pixel), the
// index of the texel there in a ground texture (after colouring: the pixel), the shade's factor
// (shadeLight of the height change towards the shade's sample), the depth byte of the distance in place
// in a pixel (0: the lane did not hit), the rows the hit filled times the picture's stride, and the place
// of the lane's next turn with a hit (the end of the record after its last).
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

// Whether the lanes run here: the processor has AVX2 and lanes are allowed (runtime/Lanes.h).
bool marchLanesAvailable();

// Marches `count` (1..8) rays, recording each turn into `turns` (room for `maxTurns`) and the place of
// each lane's first turn with a hit into `firstHits`, and returns the record's end; -1 when the turns
// would be more than `maxTurns` or there are no lanes here, leaving the columns to the caster.
int32_t marchLanes(const RayStart* starts, int32_t count, const MarchBounds& bounds, int32_t* turns,
                   int32_t maxTurns, int32_t* firstHits);

// The ground as the colouring lanes read it: the kept span of each map row (KeptSpans::spanWords), the
// map's last row, and per style whether its texels have been copied and the copies, kStyleTexels each.
struct LaneGround {
    const int32_t* spans;
    int32_t lastRow;
    const int32_t* copied;
    const int32_t* texels;
};

// What colouring asks of the caster for the few hits the lanes cannot answer themselves.
class LaneStyles {
public:
    // The style at (x, z), which lies outside its row's kept span.
    virtual int32_t styleOutsideSpan(int32_t x, int32_t z) = 0;
    // Copies the style's texels into LaneGround::texels and marks it copied.
    virtual void copyTexels(int32_t style) = 0;

protected:
    ~LaneStyles() = default;
};

// Colours every hit of the record up to `end` eight at a time, where the styles' answers do not depend on
// the order of asking: the texel of the hit's style, lit by its shade and clamped at 255 per channel,
// with the depth byte, left in the turn's texel words. False where there are no lanes.
bool colourTurns(int32_t* turns, int32_t end, const LaneGround& ground, LaneStyles& styles);

// A style's texels copied for the lanes, or its flat colour when it has none.
void copyStyleTexels(const int32_t* texels, int32_t flat, int32_t* to);

}  // namespace korvane
