// Pieces of painted scenery shared by the title and end pictures: sky, hills, smoke and a tank's outline.
#pragma once
#include "tools/art/Canvas.h"

namespace korvane::art {

// A sky from `zenith` at the top to `horizon` at row horizonY, with soft clouds lit by `glow`.
void paintSky(Canvas& canvas, float horizonY, const Colour& zenith, const Colour& horizon, const Colour& glow,
              uint32_t seed);
// A ridge of hills whose crest wanders around row crestY; everything below it gets the colour.
void paintHills(Canvas& canvas, float crestY, float amplitude, const Colour& colour, uint32_t seed);
// A column of smoke rising from (x, y).
void paintSmoke(Canvas& canvas, float x, float y, float height, const Colour& colour, uint32_t seed);
// The side view of a heavy tank facing right: track bottom centred at (x, y), `length` pixels long;
// `rim` lights the upper edges.
void paintTank(Canvas& canvas, float x, float y, float length, const Colour& body, const Colour& rim);

}  // namespace korvane::art
