// The muzzle flash and explosion frames: a white-hot flash that swells into fire and drifts off as smoke.
#include <cmath>

#include "tools/art/Canvas.h"
#include "tools/art/Generators.h"
#include "tools/art/Noise.h"

namespace korvane::art {

namespace {

constexpr int kSize = 32;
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

Picture frame(int f)
{
    const float t = f / static_cast<float>(kFrames - 1);
    const float radius = 7.0f + 8.5f * std::sqrt(t);
    const float rise = 3.0f * t * t;  // smoke drifts upwards
    Canvas canvas(kSize, kSize);
    canvas.shade([&](float x, float y) {
        const float dx = x - 16, dy = y - 16 + rise;
        const float d = std::hypot(dx, dy) / radius;
        const float billow = fractalNoise(x + f * 3.0f, y + f * 5.0f, 64, 4, 3, 7u + f);
        const float density = std::min(1.0f, std::max(0.0f, (1.0f - d) * 4.0f + (billow - 0.5f) * 3.0f));
        const float heat = (1.15f - 1.45f * t) - d * 0.55f + (billow - 0.5f) * 0.5f;
        const float fade = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f * 0.75f;
        const float smokeShade = 0.2f + 0.8f * t * billow;
        Colour c = fireColour(heat, smokeShade);
        c.a = density * fade;
        return c;
    });
    if (f < 3) {  // the first frames carry the spikes of the muzzle blast
        const float length = 15.0f - 3.0f * f;
        canvas.fillPolygon(star({16, 16}, 6, length, 2.5f, 0.3f * f), rgb(0xfff6c0, 0.85f - 0.2f * f));
        canvas.fillCircle(16, 16, 4.5f - f, rgb(0xffffff));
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
