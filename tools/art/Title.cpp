// The title picture: the name over a tank at sunset; the upper 180 rows also make a 4:3 crop on wide screens.
#include <cmath>
#include <initializer_list>

#include "tools/art/Generators.h"
#include "tools/art/Noise.h"
#include "tools/art/Scenery.h"
#include "tools/art/TextMask.h"

namespace korvane::art {

namespace {

// Every painter below uses fixed pixel positions in this frame, so changing the size moves none of
// them.
constexpr int kWidth = 240, kHeight = 320;

void paintSun(Canvas& canvas, float cx, float cy, float radius)
{
    canvas.fillDistance(0, 0, kWidth, kHeight,
                        [&](float x, float y) { return (std::hypot(x - cx, y - cy) - radius) / 2.5f; },
                        rgb(0xffe0a0, 0.25f));
    // Six translucent discs, from 3.1 down to 1.35 radii, drawn largest first; their overlapping
    // alpha builds a halo that brightens toward the sun.
    for (int i = 6; i >= 1; --i)
        canvas.fillCircle(cx, cy, radius * (1 + i * 0.35f), rgb(0xffa860, 0.06f));
    // The opaque disc goes last, over its halo.
    canvas.fillCircle(cx, cy, radius, rgb(0xffe6a8));
}

void paintStars(Canvas& canvas)
{
    for (int i = 0; i < 40; ++i) {
        // The fixed seed 17 puts the 40 stars in the same places in every build, all within the
        // top 70 rows.
        const float x = hash01(i, 0, 17) * kWidth, y = hash01(i, 1, 17) * 70;
        // Alpha fades from 0.5 at the top to 0.0625 at row 70.
        canvas.fillCircle(x, y, 0.5f + 0.5f * hash01(i, 2, 17), rgb(0xfff8e8, 0.5f * (1 - y / 80)));
    }
}

// Two ruts in the mud lead from the foreground to the tank.
void paintTracks(Canvas& canvas)
{
    // Each rut is 40 segments along t, from row 178 near the tank at t 0 to the bottom edge, row
    // 320, at t 1.
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 40; ++i) {
            const float t0 = i / 40.0f, t1 = (i + 1) / 40.0f;
            auto at = [&](float t) {
                // The ruts spread from 8 to 42 pixels either side of a centre that is 100 at t 0
                // and t 1 but dips to 90 at t 0.5.
                const float spread = 8 + 34 * t;
                return Point{100 + 40 * t * t + side * spread - 40 * t, 178 + 142 * t};
            };
            // Width grows from 2 to 11.75 toward the viewer; the second, lighter and thinner
            // stroke is shifted right as a lit edge.
            canvas.strokeLine(at(t0), at(t1), 2 + 10 * t0, rgb(0x0a0808, 0.6f));
            canvas.strokeLine({at(t0).x + 3 + 4 * t0, at(t0).y}, {at(t1).x + 3 + 4 * t1, at(t1).y}, 1 + 2 * t0,
                              rgb(0x8a5a3a, 0.25f));
        }
}

// Distant fighting: a shell bursting on the ridge and tracer streaks across the dusk.
void paintBattle(Canvas& canvas)
{
    // Five halo circles around the burst, largest (radius 10) first, then the bright core.
    for (int i = 5; i >= 1; --i)
        canvas.fillCircle(8, 145, 2.0f * i, rgb(0xffb050, 0.12f));
    canvas.fillCircle(8, 145, 2.2f, rgb(0xfff0c0));
    // Each streak is drawn twice: a wide faint stroke, then a thin bright core on top.
    const Point streaks[][2] = {{{232, 100}, {214, 106}}, {{206, 92}, {190, 98}}, {{226, 116}, {212, 120}}};
    for (const auto& s : streaks) {
        canvas.strokeLine(s[0], s[1], 2.4f, rgb(0xff9040, 0.35f));
        canvas.strokeLine(s[0], s[1], 1.0f, rgb(0xffe0a0, 0.9f));
    }
}

void paintGround(Canvas& canvas, float top)
{
    // Uses set, not blend, so every pixel from row top down is replaced; anything meant to stand
    // on the ground must be painted after this.
    for (int y = static_cast<int>(top); y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float depth = (y - top) / (kHeight - top);
            // y is scaled by 3 / (0.2 + depth), squashing the noise 15 times near the horizon and
            // 2.5 times at the bottom.
            const float n = fractalNoise(x * 1.0f, (y - top) * 3.0f / (0.2f + depth), 256, 8, 3, 77);
            Colour c = mix(rgb(0x3a2a26), rgb(0x141012), std::pow(depth, 0.6f));
            // Brightness varies by 20% either way with the noise.
            c = scaled(c, 0.8f + 0.4f * n);
            canvas.set(x, y, c);
        }
}

// An anti-tank obstacle of three crossed beams.
void paintHedgehog(Canvas& canvas, float x, float y, float size)
{
    const Colour dark = rgb(0x0a0a0c), rim = rgb(0xc87a40, 0.9f);
    // Beams are 20% of size thick. The rim layer is drawn first, 1.5 up and 0.8 right, so the dark
    // beams leave a lit edge on the upper right.
    const float beam = size * 0.2f;
    for (int layer = 0; layer < 2; ++layer) {
        const Colour c = layer == 0 ? rim : dark;
        const float lift = layer == 0 ? -1.5f : 0.0f, shift = layer == 0 ? 0.8f : 0.0f;
        canvas.strokeLine({x - size + shift, y + lift}, {x + size * 0.7f + shift, y - size * 1.3f + lift}, beam, c);
        canvas.strokeLine({x + size + shift, y + lift}, {x - size * 0.7f + shift, y - size * 1.3f + lift}, beam, c);
        canvas.strokeLine({x - size * 0.1f + shift, y + size * 0.15f + lift}, {x + size * 0.1f + shift, y - size * 1.4f + lift},
                          beam, c);
    }
}

}  // namespace

Picture makeTitle()
{
    // Paints back to front: sky, stars, sun, far hills, smoke and battle, near hills, then the
    // ground, which overwrites rows 166 and below. Tanks, ruts and obstacles go on top, and the
    // text comes last.
    Canvas canvas(kWidth, kHeight);
    paintSky(canvas, 160, rgb(0x0e1a34), rgb(0xf09048), rgb(0xffb070), 5);
    paintStars(canvas);
    paintSun(canvas, 172, 140, 20);
    paintHills(canvas, 146, 7, rgb(0x5a3c48), 11);
    paintSmoke(canvas, 36, 150, 90, rgb(0x2a2024, 0.9f), 3);
    paintBattle(canvas);
    paintHills(canvas, 160, 5, rgb(0x2e2228), 12);
    paintGround(canvas, 166);
    paintTank(canvas, 22, 149, 20, rgb(0x2a1e24), rgb(0x7a4a40));  // the rest of the column on the ridge
    paintTank(canvas, 52, 150, 17, rgb(0x2a1e24), rgb(0x7a4a40));
    paintTracks(canvas);
    // The main tank comes after the ruts, so it covers their far ends at row 178.
    paintTank(canvas, 110, 180, 148, rgb(0x0c0d10), rgb(0xffa050));
    paintHedgehog(canvas, 44, 292, 30);
    paintHedgehog(canvas, 200, 262, 20);

    // A mask that failed to load has width 0, centres at x 120 and leaves no letters.
    const TextMask name = loadLettering(kTitleName);
    paintText(canvas, name, (kWidth - name.width) / 2, 18,
              {rgb(0xfff4c8), rgb(0xc87a22), rgb(0x24160a), 2.0f, rgb(0x000000, 0.55f), 3});
    const TextMask line = loadLettering(kTitleLine);
    const int lineLeft = (kWidth - line.width) / 2;
    // Shadow alpha and offset are both 0, so this line gets only a 1-pixel outline.
    paintText(canvas, line, lineLeft, 72,
              {rgb(0xf0e2c4), rgb(0xd8c098), rgb(0x1a120a, 0.8f), 1.0f, rgb(0x000000, 0.0f), 0});
    for (float side : {-1.0f, 1.0f}) {  // rules either side of the line
        // Each rule runs from 8 pixels beyond the text out to 104 from the centre, that is to x 16
        // and x 224.
        const float inner = kWidth / 2.0f + side * (line.width / 2.0f + 8), outer = kWidth / 2.0f + side * 104;
        canvas.strokeLine({inner, 80.5f}, {outer, 80.5f}, 1.2f, rgb(0xe0b060, 0.85f));
    }
    // false stores the picture without run-length, unlike the radar.
    return canvas.toPicture("title", false);
}

}  // namespace korvane::art
