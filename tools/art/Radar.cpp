// The radar face: a round, see-through scope with range rings and the view's field ahead.
#include <algorithm>
#include <cmath>

#include "tools/art/Canvas.h"
#include "tools/art/Generators.h"

namespace korvane::art {

Picture makeRadar()
{
    // The scope is centred at (32, 32); a radius of 31.5 stays half a pixel inside the 64-pixel
    // edge.
    constexpr int kSize = 64;
    constexpr float kMid = 32.0f, kRadius = 31.5f;
    Canvas canvas(kSize, kSize);
    // Draws an annulus through fillDistance: |distance to centre - r| - width / 2 is negative
    // within width / 2 of radius r, so r 10.5 with width 1 covers radii 10 to 11.
    auto ring = [&](float r, float width, const Colour& c) {
        canvas.fillDistance(0, 0, kSize, kSize,
                            [=](float x, float y) { return std::fabs(std::hypot(x - kMid, y - kMid) - r) - width / 2; },
                            c);
    };
    canvas.fillCircle(kMid, kMid, kRadius, rgb(0x06200e, 0.6f));
    // The field of view straight ahead (up), a soft wedge.
    canvas.fillDistance(0, 0, kSize, kSize,
                        [&](float x, float y) {
                            // The max of two distances intersects the disc one pixel inside the
                            // rim with an upward cone |x - 32| <= 0.58 * (32 - y); at 20 rows
                            // above centre the cone is about 11.6 pixels to either side.
                            const float inside = std::hypot(x - kMid, y - kMid) - (kRadius - 1);
                            const float wedge = std::fabs(x - kMid) - (kMid - y) * 0.58f;
                            return std::max(inside, wedge);
                        },
                        rgb(0x3cff7a, 0.16f));
    ring(10.5f, 1.0f, rgb(0x4cd070, 0.45f));
    ring(21.0f, 1.0f, rgb(0x4cd070, 0.45f));
    canvas.strokeLine({kMid, 2}, {kMid, kSize - 2}, 1.0f, rgb(0x4cd070, 0.3f));
    canvas.strokeLine({2, kMid}, {kSize - 2, kMid}, 1.0f, rgb(0x4cd070, 0.3f));
    // Draws twelve ticks, one every 30 degrees clockwise from straight up (sin gives x, minus cos
    // gives y). Ticks i = 0, 3, 6 and 9 start further in, at 25.5, so the four main directions
    // stand out.
    for (int i = 0; i < 12; ++i) {
        const float a = i * 3.14159265f / 6;
        const float inner = i % 3 == 0 ? 25.5f : 28.0f;
        canvas.strokeLine({kMid + inner * std::sin(a), kMid - inner * std::cos(a)},
                          {kMid + 30.5f * std::sin(a), kMid - 30.5f * std::cos(a)}, 1.2f, rgb(0x8cf0a0, 0.7f));
    }
    // This bezel comes after the ticks, so it covers their outer ends at 30.5 as well as the edge
    // of the disc.
    ring(30.8f, 1.6f, rgb(0x9ab0a0, 0.95f));
    ring(31.6f, 0.8f, rgb(0x101810, 0.9f));
    // A small arrow at the centre that points up, the same direction as the wedge.
    canvas.fillPolygon({{kMid, kMid - 4}, {kMid + 3, kMid + 3}, {kMid, kMid + 1.5f}, {kMid - 3, kMid + 3}},
                       rgb(0xffffff, 0.95f));
    // The second argument is the run-length flag, as plain passes it.
    return canvas.toPicture("radar", true);
}

}  // namespace korvane::art
