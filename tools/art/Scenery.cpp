// Painted scenery for the title and end pictures.
#include "tools/art/Scenery.h"

#include <algorithm>
#include <cmath>

#include "tools/art/Noise.h"

namespace korvane::art {

void paintSky(Canvas& canvas, float horizonY, const Colour& zenith, const Colour& horizon, const Colour& glow,
              uint32_t seed)
{
    canvas.shade([&](float x, float y) {
        // t is 0 at the top and clamps to 1 from horizonY down; pow 1.6 keeps more of the zenith
        // colour higher up, so t = 0.5 gives about 0.33.
        const float t = std::clamp(y / horizonY, 0.0f, 1.0f);
        Colour c = mix(zenith, horizon, std::pow(t, 1.6f));
        // Scaling x by 0.6 and y by 2.2 stretches the clouds into wide, flat streaks.
        const float cloud = fractalNoise(x * 0.6f, y * 2.2f, 512, 4, 5, seed, 0.55f);
        // Only noise above 0.52 becomes cloud, reaching full cover near 0.81. Cover is also
        // weighted from 0.3 at the top up to 1 at the horizon.
        const float amount = std::clamp((cloud - 0.52f) * 3.5f, 0.0f, 1.0f) * (0.3f + 0.7f * t);
        // Subtracts the cloud here from the same noise three units higher; this slope sets how
        // much glow a cloud takes, and flat areas give 0.5.
        const float lit = std::clamp(fractalNoise(x * 0.6f, y * 2.2f - 3, 512, 4, 5, seed, 0.55f) - cloud + 0.5f, 0.0f, 1.0f);
        // Because lit is scaled by t, clouds near the horizon take more of the glow than those
        // high up.
        const Colour cloudColour = mix(scaled(zenith, 0.7f), glow, lit * t);
        // Cloud covers at most 80%, so the gradient always shows through.
        return mix(c, cloudColour, amount * 0.8f);
    });
}

void paintHills(Canvas& canvas, float crestY, float amplitude, const Colour& colour, uint32_t seed)
{
    const float w = static_cast<float>(canvas.width());
    std::vector<Point> outline;
    // Samples every 2 pixels up to the right edge inclusive at a fixed y of 0.5. The noise size is
    // twice the width, so the ridge spans half of one repeat.
    for (int x = 0; x <= canvas.width(); x += 2) {
        const float n = fractalNoise(static_cast<float>(x), 0.5f, w * 2, 3, 4, seed);
        // Noise in 0..1 maps to plus or minus amplitude around crestY; higher noise raises the
        // crest, giving a smaller y.
        outline.push_back({static_cast<float>(x), crestY - amplitude * (n - 0.5f) * 2});
    }
    // The two bottom corners close the polygon, so everything under the outline is filled.
    outline.push_back({w, static_cast<float>(canvas.height())});
    outline.push_back({0, static_cast<float>(canvas.height())});
    canvas.fillPolygon(outline, colour);
}

void paintSmoke(Canvas& canvas, float x, float y, float height, const Colour& colour, uint32_t seed)
{
    // Draws 28 puffs with t from 0 to 1. The column rises by height and drifts right quadratically
    // by up to 0.35 * height. The radius grows from 3 to 3 + 0.16 * height, and alpha falls from
    // 0.35 to 0.105 of the colour's own.
    for (int i = 0; i < 28; ++i) {
        const float t = i / 27.0f;
        const float drift = height * 0.35f * t * t;
        const float r = 3 + height * 0.16f * t;
        // hash01 of the puff index gives a fixed sideways jitter of up to half the radius either
        // way, the same for a given seed.
        const float wobble = (hash01(i, 0, seed) - 0.5f) * r;
        Colour c = colour;
        c.a *= 0.35f * (1 - t * 0.7f);
        canvas.fillCircle(x + drift + wobble, y - height * t, r, c);
    }
}

void paintTank(Canvas& canvas, float x, float y, float length, const Colour& body, const Colour& rim)
{
    const float u = length / 100.0f;  // the drawing is laid out on a 100-unit long tank
    // at maps drawing units to the canvas: px 50 lands on x and py grows upward from y; for length
    // 148, u is 1.48.
    auto at = [&](float px, float py) { return Point{x + (px - 50) * u, y - py * u}; };
    auto poly = [&](std::initializer_list<Point> pts, const Colour& c) {
        std::vector<Point> out;
        for (Point p : pts)
            out.push_back(at(p.x, p.y));
        canvas.fillPolygon(out, c);
    };
    // Rim light first, one unit up; the body then leaves only a thin bright edge on top.
    for (int layer = 0; layer < 2; ++layer) {
        const Colour c = layer == 0 ? rim : body;
        const float lift = layer == 0 ? 1.2f : 0.0f;
        // The gun and muzzle brake reach px 130, so the drawing extends 80 * u right of x, past
        // the 100 units that length measures.
        poly({{4, 4 + lift}, {10, 0 + lift}, {90, 0 + lift}, {97, 5 + lift}, {99, 14 + lift}, {92, 20 + lift},
              {6, 20 + lift}, {1, 12 + lift}},
             c);                                                                                      // tracks
        poly({{2, 18 + lift}, {96, 18 + lift}, {100, 26 + lift}, {94, 31 + lift}, {8, 31 + lift}}, c);  // hull
        poly({{28, 31 + lift}, {72, 31 + lift}, {70, 45 + lift}, {34, 46 + lift}, {26, 40 + lift}}, c);  // turret
        poly({{38, 46 + lift}, {46, 46 + lift}, {45, 50 + lift}, {39, 50 + lift}}, c);                  // cupola
        poly({{70, 37 + lift}, {128, 38.5f + lift}, {128, 41 + lift}, {70, 41.5f + lift}}, c);          // gun
        poly({{122, 36.5f + lift}, {130, 36.5f + lift}, {130, 43 + lift}, {122, 43 + lift}}, c);        // muzzle brake
    }
    canvas.strokeLine(at(30, 44), at(22, 80), 0.8f, body);  // antenna
    for (int i = 0; i < 8; ++i)                             // road wheels, a shade lighter than the hull
        canvas.fillCircle(at(14 + i * 10.3f, 7).x, at(14 + i * 10.3f, 7).y, 4.6f * u, scaled(body, 1.6f));
    // Hubs in the body colour, drawn after all the wheels so each wheel's centre is dark.
    for (int i = 0; i < 8; ++i)
        canvas.fillCircle(at(14 + i * 10.3f, 7).x, at(14 + i * 10.3f, 7).y, 1.6f * u, body);
}

}  // namespace korvane::art
