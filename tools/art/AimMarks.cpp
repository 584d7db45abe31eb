// The marks of aiming: the reticle at the point where a shell fired now would land, and the brief mark
// where the last one came down. Both are drawn with a dark edge so they read on snow and on grass, and
// their hot spot is their centre, so the game places them by the point they mark.
#include <cmath>

#include "tools/art/Canvas.h"
#include "tools/art/Generators.h"

namespace korvane::art {

namespace {

constexpr int kReticleSize = 25;
constexpr int kMarkSize = 15;

void reticleShape(Canvas& canvas, const Colour& c, float widen)
{
    const float m = kReticleSize / 2.0f;
    canvas.fillDistance(0, 0, kReticleSize, kReticleSize,
                        [=](float x, float y) { return std::fabs(std::hypot(x - m, y - m) - 6.5f) - 0.8f - widen; }, c);
    canvas.strokeLine({m, 1}, {m, m - 8}, 1.4f + 2 * widen, c);
    canvas.strokeLine({m, m + 8}, {m, kReticleSize - 1.0f}, 1.4f + 2 * widen, c);
    canvas.strokeLine({1, m}, {m - 8, m}, 1.4f + 2 * widen, c);
    canvas.strokeLine({m + 8, m}, {kReticleSize - 1.0f, m}, 1.4f + 2 * widen, c);
    canvas.fillCircle(m, m, 1.2f + widen, c);
}

void markShape(Canvas& canvas, const Colour& c, float widen)
{
    const float e = kMarkSize - 2.5f;
    canvas.strokeLine({2.5f, 2.5f}, {e, e}, 2.0f + 2 * widen, c);
    canvas.strokeLine({e, 2.5f}, {2.5f, e}, 2.0f + 2 * widen, c);
}

}  // namespace

Picture makeReticle()
{
    Canvas canvas(kReticleSize, kReticleSize);
    reticleShape(canvas, rgb(0x101010, 0.8f), 0.9f);
    reticleShape(canvas, rgb(0xffe040), 0.0f);
    return canvas.toPicture("reticle", true, kReticleSize / 2, kReticleSize / 2);
}

Picture makeLandingMark()
{
    Canvas canvas(kMarkSize, kMarkSize);
    markShape(canvas, rgb(0x101010, 0.8f), 0.9f);
    markShape(canvas, rgb(0xff7030), 0.0f);
    return canvas.toPicture("landing", true, kMarkSize / 2, kMarkSize / 2);
}

}  // namespace korvane::art
