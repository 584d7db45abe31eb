// The muzzle flash and explosion frames: a white-hot flash that swells into fire and drifts off as smoke.
#include <algorithm>
#include <cmath>

#include "tools/art/Canvas.h"
#include "tools/art/Generators.h"
#include "tools/art/Noise.h"

namespace korvane::art {

namespace {

// Drawn on a 32-pixel grid at four pixels to each, so that a blast close to the camera, scaled up many
// times, stays smooth; the game draws these pictures at a quarter of the scale of 32-pixel ones.
constexpr int kGrid = 32;
constexpr int kDetail = 4;
constexpr int kSize = kGrid * kDetail;
constexpr int kFrames = 13;

// Colour of burning gas by temperature, 0 (cold smoke) to 1 (white hot).
Colour fireColour(float heat, float smokeShade)
{
    struct Stop {
        float at;
        uint32_t colour;
    };
    static const Stop kRamp[] = {{0.0f, 0x3a3634}, {0.2f, 0x4a3c32}, {0.35f, 0xa83a10}, {0.5f, 0xf07a18},
                                 {0.68f, 0xffc23a}, {0.85f, 0xfff0a0}, {1.0f, 0xffffff}};
    if (heat <= 0)
        return mix(rgb(0x3a3634), rgb(0x8a8580), smokeShade);
    for (size_t i = 1; i < sizeof kRamp / sizeof kRamp[0]; ++i)
        if (heat <= kRamp[i].at) {
            const float t = (heat - kRamp[i - 1].at) / (kRamp[i].at - kRamp[i - 1].at);
            const Colour low = i == 1 ? mix(rgb(0x3a3634), rgb(0x8a8580), smokeShade) : rgb(kRamp[i - 1].colour);
            return mix(low, rgb(kRamp[i].colour), t);
        }
    return rgb(0xffffff);
}

// How much of the cloud covers a point: a core plus puffs thrown outwards, with a billowing edge.
float cloudDensity(float x, float y, float t, float billow)
{
    const float radius = 6.0f + 7.0f * std::sqrt(t);
    float best = 1.0f - std::hypot(x - 16, y - 16 + 3.0f * t * t) / radius;
    for (int i = 0; i < 6; ++i) {
        const float angle = 6.2831853f * (i + hash01(i, 0, 3)) / 6;
        const float reach = (2.0f + 6.0f * hash01(i, 1, 3)) * std::sqrt(t);
        const float px = 16 + reach * std::sin(angle), py = 16 - reach * std::cos(angle) - 4.0f * t * t;
        const float r = radius * (0.45f + 0.25f * hash01(i, 2, 3));
        best = std::max(best, 1.0f - std::hypot(x - px, y - py) / r);
    }
    return std::clamp(best * 3.5f + (billow - 0.5f) * 2.8f, 0.0f, 1.0f);
}

Picture frame(int f)
{
    const float t = f / static_cast<float>(kFrames - 1);
    Canvas canvas(kSize, kSize);
    canvas.shade([&](float px, float py) {
        const float x = px / kDetail, y = py / kDetail;
        const float billow = fractalNoise(x * 1.5f, y * 1.5f + f * 4.0f, 96, 3, 4, 7u, 0.6f);
        const float density = cloudDensity(x, y, t, billow);
        const float d = std::hypot(x - 16, y - 16) / (6.0f + 7.0f * std::sqrt(t));
        const float heat = (1.2f - 1.8f * t) - d * 0.6f + (billow - 0.5f) * 0.6f;
        const float fade = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f * 0.5f;  // 4-bit alpha loses fainter smoke
        const float lit = fractalNoise(x * 1.5f + 1.5f, y * 1.5f + f * 4.0f + 1.5f, 96, 3, 4, 7u, 0.6f) - billow;
        const float smokeShade = std::clamp(0.1f + 0.45f * t + 1.2f * (billow - 0.5f) - 4.0f * lit, 0.0f, 1.0f);
        Colour c = fireColour(heat, smokeShade);
        c.a = density * fade;
        return c;
    });
    if (f >= 1 && f <= 5)  // sparks thrown out of the blast
        for (int i = 0; i < 14; ++i) {
            const float angle = 6.2831853f * hash01(i, 0, 9), speed = 0.6f + 0.6f * hash01(i, 1, 9);
            const float reach = (3.0f + 2.6f * f) * speed;
            const float x = 16 + reach * std::sin(angle), y = 16 - reach * std::cos(angle) + 0.25f * f * f;
            canvas.fillCircle(x * kDetail, y * kDetail, 0.9f * kDetail, rgb(f < 3 ? 0xfff4b0 : 0xffa040, 1.0f - f * 0.14f));
        }
    if (f < 3) {  // the first frames carry the spikes of the muzzle blast
        const float length = (15.0f - 3.0f * f) * kDetail;
        const float centre = kSize / 2.0f;
        canvas.fillPolygon(star({centre, centre}, 6, length, 2.5f * kDetail, 0.3f * f), rgb(0xfff6c0, 0.85f - 0.2f * f));
        canvas.fillCircle(centre, centre, (4.5f - f) * kDetail, rgb(0xffffff));
    }
    return canvas.toPicture("flash" + std::to_string(f), true, kSize / 2, kSize / 2);
}

}  // namespace

std::vector<Picture> makeExplosion()
{
    std::vector<Picture> out;
    for (int f = 0; f < kFrames; ++f)
        out.push_back(frame(f));
    return out;
}

}  // namespace korvane::art
