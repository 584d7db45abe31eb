// Textures of the tank and truck models: painted armour plate with seams, rivets and wear; tracks; canvas; tyre.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/art/Canvas.h"
#include "tools/art/Generators.h"
#include "tools/art/Noise.h"

namespace korvane::art {

namespace {

constexpr int kSize = 64;
constexpr float kPi = 3.14159265f;

// Eases from 0 at edge0 to 1 at edge1 and stays flat outside; edge0 0.5, edge1 1 and v 0.75 give t
// 0.5 and a result of 0.5.
float smoothStep(float edge0, float edge1, float v)
{
    const float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float noise(float x, float y, int cells, int octaves, uint32_t seed)
{
    return fractalNoise(x, y, kSize, cells, octaves, seed);
}

// armour reads seed to seed + 3 and camouflage reads seed + 10 and seed + 20, so Paints with seeds
// closer than 21 would share noise layers; the ones in makeModelTextures are at least 30 apart.
struct Paint {
    uint32_t base, light;  // the paint's range of tones
    float roughness;       // cast armour is rougher than rolled plate
    uint32_t seed;
};

// Paint, seams between plates, a row of rivets along each seam, dust and chipped paint.
Colour armour(const Paint& paint, float x, float y)
{
    Colour c = mix(rgb(paint.base), rgb(paint.light), noise(x, y, 2, 4, paint.seed));
    c = scaled(c, 1.0f + (noise(x, y, 16, 2, paint.seed + 1) - 0.5f) * paint.roughness);
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    // Seams run down columns 0 and 32 and across rows 21 and 47. The pixel just right of or below
    // each seam is brightened as a bevel.
    const bool seamX = ix % 32 == 0, seamY = iy == 21 || iy == 47;
    if (seamX || seamY)
        c = scaled(c, 0.7f);
    else if (ix % 32 == 1 || iy == 22 || iy == 48)
        c = scaled(c, 1.12f);
    // Rivets sit every six columns from column 3, three rows below each horizontal seam, with a
    // dark row beneath each as its shadow.
    const bool rivetRow = (iy == 24 || iy == 50) && ix % 6 == 3;
    if (rivetRow)
        c = scaled(c, 1.35f);
    if ((iy == 25 || iy == 51) && ix % 6 == 3)
        c = scaled(c, 0.6f);
    // Dust grows from nothing at row 32 to full strength at the bottom, weighted by noise and
    // capped at 45%.
    const float dust = smoothStep(0.5f, 1.0f, y / kSize) * noise(x, y, 4, 3, paint.seed + 2);
    c = mix(c, rgb(0x7a6a4e), dust * 0.45f);
    if (noise(x, y, 16, 2, paint.seed + 3) > 0.78f)  // chipped paint shows the primer
        c = mix(c, rgb(0x6a3a26), 0.5f);
    return c;
}

// Sprayed camouflage: soft-edged blotches of green and brown over the base paint.
Colour camouflage(const Paint& paint, float x, float y)
{
    Colour c = armour(paint, x, y);
    // The 0.05-wide smoothStep bands give the blotches a soft but narrow edge. Brown is mixed
    // second, so it covers green where both appear.
    const float green = smoothStep(0.58f, 0.63f, noise(x, y, 2, 4, paint.seed + 10));
    const float brown = smoothStep(0.6f, 0.65f, noise(x, y, 2, 4, paint.seed + 20));
    const float shade = (c.r + c.g + c.b) / (3 * 0.6f);  // keep the seams and wear of the plate under the paint
    c = mix(c, scaled(rgb(0x4a5632), shade), green * 0.9f);
    return mix(c, scaled(rgb(0x6c4428), shade), brown * 0.9f);
}

enum class Tread { Chevron, RubberBlock, Waffle };

// Track links repeating every 8 rows; the pattern on each link depends on the tank.
Colour track(Tread tread, float x, float y)
{
    // Eight 8-row links fill the 64 rows, and each link gets its own tint from a hash of its
    // number.
    const int link = static_cast<int>(y) / 8;
    const float v = std::fmod(y, 8.0f), u = x / kSize;
    Colour c = mix(rgb(0x343436), rgb(0x4a4642), hash01(link, 0, 5));
    c = mix(c, rgb(0x5a3c2a), noise(x, y, 8, 2, 6) * 0.45f);  // rust
    if (v < 1.2f)
        return rgb(0x0e0e10);  // the gap between links
    switch (tread) {
    case Tread::Chevron: {
        // The bright band follows v = 3 + 6·|u − 0.5|, a V running from row 3 of the link at the
        // centre to row 6 at both edges.
        const float chevron = std::fabs(u - 0.5f) * 6.0f;
        if (std::fabs(v - 3.0f - chevron) < 1.0f)
            c = scaled(c, 1.7f);
        break;
    }
    case Tread::RubberBlock:
        if (u > 0.12f && u < 0.88f)
            c = mix(rgb(0x1c1c1e), rgb(0x2c2a28), noise(x, y, 16, 2, 7));
        else
            c = scaled(c, 1.3f);
        break;
    case Tread::Waffle:
        if (static_cast<int>(x) % 8 < 2 || v > 6.2f)
            c = scaled(c, 1.5f);
        break;
    }
    // The horn spans x from 28.8 to 35.2 and rows 2 to 7 of each link. Gap rows return earlier, so
    // they never get it.
    if (std::fabs(u - 0.5f) < 0.05f && v > 2 && v < 7)  // guide horn, worn bright
        c = rgb(0x8a8886);
    return c;
}

Colour canvasCover(float x, float y)
{
    const float weave = (std::sin(x * kPi) * std::sin(y * kPi)) * 0.5f + 0.5f;
    const float folds = std::sin(2 * kPi * (x / kSize * 3 + noise(x, y, 2, 2, 31) * 1.5f)) * 0.5f + 0.5f;
    Colour c = mix(rgb(0x545832), rgb(0x6c6e42), noise(x, y, 2, 3, 32));
    c = scaled(c, 0.85f + 0.2f * folds + 0.06f * weave);
    if (static_cast<int>(y) % 32 == 0)
        c = scaled(c, 0.6f);  // stitched seams
    return mix(c, rgb(0x7a6a4e), smoothStep(0.6f, 1.0f, y / kSize) * 0.35f);
}

Colour wheel(float x, float y)
{
    // Rings out from (32, 32): hub to radius 22.5, a dark groove to 24, tread blocks to 30, and a
    // darker outer edge beyond.
    const float dx = x - 32, dy = y - 32, r = std::hypot(dx, dy), a = std::atan2(dy, dx);
    Colour rubber = mix(rgb(0x18181a), rgb(0x262628), noise(x, y, 8, 2, 41));
    if (r > 24) {
        // sin(14a) runs 14 cycles around the full circle, which gives the tyre 14 tread blocks.
        const float block = std::sin(a * 14) > 0.2f ? 1.35f : 0.8f;  // tread blocks round the tyre
        return scaled(rubber, r > 30 ? 0.8f : block);
    }
    if (r > 22.5f)
        return scaled(rubber, 0.7f);
    Colour hub = mix(rgb(0x464c2c), rgb(0x5a6038), noise(x, y, 4, 2, 42));
    // For example, dx = dy = −22 at the upper left gives 1 + 30.8/60 ≈ 1.51, and the mirrored
    // lower-right point gives about 0.49.
    hub = scaled(hub, 1.0f + (dx * -0.7f + dy * -0.7f) / 60.0f);  // dished rim lit from the upper left
    for (int i = 0; i < 6; ++i) {
        const float bx = 32 + 12 * std::cos(i * kPi / 3), by = 32 + 12 * std::sin(i * kPi / 3);
        if (std::hypot(x - bx, y - by) < 1.8f)
            return rgb(0x9a9c88);
    }
    if (r < 6)
        return scaled(hub, r < 4 ? 1.3f : 0.6f);
    return hub;
}

Picture texture(const std::string& name, const std::function<Colour(float, float)>& colourAt)
{
    Canvas canvas(kSize, kSize);
    canvas.shade(colourAt);
    return canvas.toPicture(name, false);
}

}  // namespace

std::vector<Picture> makeModelTextures()
{
    const Paint tiger{0xa88a50, 0xc4a868, 0.12f, 101};
    const Paint tigerTurret{0xa88a50, 0xc4a868, 0.12f, 131};
    const Paint sherman{0x46462a, 0x5c5a36, 0.12f, 201};
    const Paint shermanTurret{0x46462a, 0x5c5a36, 0.3f, 231};  // cast turret
    const Paint t34{0x33422a, 0x45573a, 0.16f, 301};
    const Paint t34Turret{0x33422a, 0x45573a, 0.36f, 331};
    // The lambdas hold the Paints by reference, which holds because texture shades each one before
    // returning. Turrets differ from their hulls in seed and, for the Sherman and T-34, in
    // roughness.
    return {
        texture("tiger_hull", [&](float x, float y) { return camouflage(tiger, x, y); }),
        texture("tiger_turret", [&](float x, float y) { return camouflage(tigerTurret, x, y); }),
        texture("tiger_track", [](float x, float y) { return track(Tread::Chevron, x, y); }),
        texture("sherman_hull", [&](float x, float y) { return armour(sherman, x, y); }),
        texture("sherman_turret", [&](float x, float y) { return armour(shermanTurret, x, y); }),
        texture("sherman_track", [](float x, float y) { return track(Tread::RubberBlock, x, y); }),
        texture("t34_hull", [&](float x, float y) { return armour(t34, x, y); }),
        texture("t34_turret", [&](float x, float y) { return armour(t34Turret, x, y); }),
        texture("t34_track", [](float x, float y) { return track(Tread::Waffle, x, y); }),
        texture("truck_body", canvasCover),
        texture("truck_wheel", wheel),
    };
}

}  // namespace korvane::art
