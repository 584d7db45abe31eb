// Ground textures of the terrain kinds the map uses (water, marsh, open grass, gravel ford, fields, rock,
// woods);
// winter ones lay snow or ice over the summer ground.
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

using Texture = std::function<Colour(float x, float y)>;

float noise(float x, float y, int cells, int octaves, uint32_t seed, float persistence = 0.5f)
{
    return fractalNoise(x, y, kSize, cells, octaves, seed, persistence);
}

// A little per-texel grain so flat colours do not look painted.
Colour grain(const Colour& c, float x, float y, uint32_t seed, float amount)
{
    const float g = hash01(static_cast<int>(x), static_cast<int>(y), seed) - 0.5f;
    return scaled(c, 1.0f + g * amount);
}

Colour water(float x, float y)
{
    const float swell = noise(x, y, 2, 3, 11);
    const float ripple = std::sin(2 * kPi * (1 * x + 4 * y) / kSize + 5 * noise(x, y, 4, 2, 12)) * 0.5f + 0.5f;
    const float glint = std::pow(std::sin(2 * kPi * (-1 * x + 6 * y) / kSize + 4 * noise(x, y, 8, 2, 13)) * 0.5f + 0.5f, 10.0f);
    Colour c = mix(rgb(0x1d4866), rgb(0x2f6a8c), swell);
    c = mix(c, rgb(0x3d7fa3), ripple * 0.35f);
    return mix(c, rgb(0x9cc6dc), glint * 0.3f);
}

Colour woods(float x, float y)
{
    const Cell crown = cellNoise(x, y, kSize, 6, 21);
    const Cell lit = cellNoise(x + 1.5f, y + 1.5f, kSize, 6, 21);  // light from the upper left
    const float body = std::max(0.0f, 1.0f - crown.distance * 1.35f);
    const float light = std::max(0.0f, 1.0f - lit.distance * 1.35f) - body;
    Colour leaf = mix(rgb(0x24501c), rgb(0x3d6e28), crown.id);
    if (crown.id > 0.75f)
        leaf = rgb(0x1f4122);  // a darker conifer now and then
    leaf = scaled(leaf, 0.8f + 0.5f * body - 0.6f * light);
    const Colour floor = mix(rgb(0x1a2a12), rgb(0x2a3a1a), noise(x, y, 4, 2, 22));
    return grain(mix(floor, leaf, std::min(1.0f, body * 2.5f)), x, y, 23, 0.1f);
}

Colour grass(float x, float y)
{
    const float patches = noise(x, y, 2, 4, 31);
    const float dry = noise(x, y, 4, 3, 32);
    const float clumps = noise(x, y, 16, 2, 34);
    Colour c = mix(rgb(0x41642a), rgb(0x62823a), patches);
    c = mix(c, rgb(0x86884a), std::max(0.0f, dry - 0.55f) * 1.6f);
    c = scaled(c, 0.9f + 0.2f * clumps);
    return grain(c, x, y, 33, 0.14f);
}

// A ford: pale river gravel under a film of shallow water, lighter than the deep water beside it and
// stony where the marsh of the banks is green.
Colour ford(float x, float y)
{
    const Cell pebble = cellNoise(x, y, kSize, 12, 41);
    const float round = std::max(0.0f, 1.0f - pebble.distance * 1.6f);
    Colour stone = mix(rgb(0x8a7d68), rgb(0xb8ab92), pebble.id);
    stone = scaled(stone, 0.75f + 0.35f * round);
    const Colour gap = rgb(0x5a4e3e);
    Colour c = mix(gap, stone, std::min(1.0f, round * 3.0f));
    const float film = noise(x, y, 2, 3, 42);
    const float ripple = std::sin(2 * kPi * (2 * x + 5 * y) / kSize + 4 * noise(x, y, 4, 2, 43)) * 0.5f + 0.5f;
    c = mix(c, rgb(0x6f8f9c), std::max(0.0f, film - 0.45f) * 0.9f);  // the shallow water's sheen
    c = mix(c, rgb(0xc4d6dc), std::pow(ripple, 8.0f) * 0.25f);
    return grain(c, x, y, 44, 0.1f);
}

// Wet meadow by the river: dark rushes, tussocks and standing water.
float puddles(float x, float y) { return noise(x, y, 4, 3, 57); }

Colour marsh(float x, float y)
{
    const float tone = noise(x, y, 4, 3, 51);
    const float reeds = std::sin(2 * kPi * 16 * x / kSize + 4 * noise(x, y, 4, 2, 52)) * 0.5f + 0.5f;
    Colour c = mix(rgb(0x3c5224), rgb(0x667238), tone);
    c = scaled(c, 0.85f + 0.25f * reeds * noise(x, y, 8, 2, 53));
    const float wet = puddles(x, y);
    if (wet > 0.61f)
        c = mix(c, mix(rgb(0x3a5660), rgb(0x6c8a94), noise(x, y, 8, 2, 54)), std::min(1.0f, (wet - 0.61f) * 12.0f));
    return grain(c, x, y, 56, 0.14f);
}

Colour rock(float x, float y)
{
    const Cell stone = cellNoise(x, y, kSize, 4, 61);
    const float crack = std::min(1.0f, (stone.second - stone.distance) * 3.0f + noise(x, y, 8, 2, 65) * 0.6f);
    const float tone = noise(x, y, 4, 4, 62, 0.6f);
    const float relief = noise(x, y, 4, 4, 66, 0.6f) - noise(x + 1.0f, y + 1.0f, 4, 4, 66, 0.6f);
    Colour c = mix(rgb(0x6e6a62), rgb(0xa09a8c), stone.id * 0.4f + tone * 0.6f);
    c = mix(c, rgb(0x66703e), std::max(0.0f, noise(x, y, 4, 2, 63) - 0.6f) * 2.0f);  // lichen and moss
    c = scaled(c, (0.7f + 0.3f * crack) * (1.0f + relief * 2.5f));
    return grain(c, x, y, 64, 0.18f);
}

Colour fields(float x, float y)
{
    const float row = std::sin(2 * kPi * 8 * (x + 1.5f * std::sin(2 * kPi * y / kSize)) / kSize) * 0.5f + 0.5f;
    const float ripe = noise(x, y, 2, 3, 71);
    Colour crop = mix(rgb(0xb89a48), rgb(0xd0b45c), ripe);
    crop = mix(crop, rgb(0x8a7a34), (1 - row) * 0.55f);
    return grain(crop, x, y, 72, 0.16f);
}

const Texture kSummer[7] = {water, marsh, grass, ford, fields, rock, woods};

Colour snow(float x, float y)
{
    const float drift = noise(x, y, 2, 4, 81);
    const Colour c = mix(rgb(0xc9d5e4), rgb(0xf2f5fa), drift);
    const bool sparkle = hash01(static_cast<int>(x), static_cast<int>(y), 82) > 0.985f;
    return sparkle ? rgb(0xffffff) : grain(c, x, y, 83, 0.05f);
}

Colour ice(float x, float y)
{
    const Cell floe = cellNoise(x, y, kSize, 4, 91);
    const float crack = std::min(1.0f, (floe.second - floe.distance) * 8.0f);
    const float streak = noise(x * 0.5f, y * 2.0f, 2, 3, 92);
    Colour c = mix(rgb(0x9fbfd4), rgb(0xcfe2ee), streak * 0.7f + floe.id * 0.3f);
    c = mix(rgb(0x6f93ab), c, 0.4f + 0.6f * crack);
    return mix(c, snow(x, y), std::max(0.0f, noise(x, y, 4, 2, 93) - 0.6f) * 2.0f);
}

// How much snow covers each kind of ground (0 bare .. 1 white), per texel.
float snowCover(int kind, float x, float y)
{
    const float n = noise(x, y, 4, 3, 101);
    switch (kind) {
    case 1:  // frozen pools stay bare ice, the rushes poke through the snow
        return puddles(x, y) > 0.61f ? 0.0f : std::min(1.0f, 0.5f + std::max(0.0f, n - 0.3f) * 2.0f);
    case 3: {  // snow settles on the stones and drifts in the lee of the bigger ones
        const Cell pebble = cellNoise(x, y, kSize, 12, 41);
        return std::min(0.85f, std::max(0.0f, n - 0.35f) * 1.5f + std::max(0.0f, 0.5f - pebble.distance) * 0.8f);
    }
    case 4: {  // snow fills the furrows, the ridges show
        const float row = std::sin(2 * kPi * 8 * (x + 1.5f * std::sin(2 * kPi * y / kSize)) / kSize) * 0.5f + 0.5f;
        return std::min(1.0f, 0.55f + 0.5f * row + 0.2f * n);
    }
    case 5: {
        const float relief = noise(x, y, 4, 4, 66, 0.6f) - noise(x + 1.0f, y + 1.0f, 4, 4, 66, 0.6f);
        return std::min(1.0f, std::max(0.0f, n - 0.4f + relief * 4.0f) * 2.5f);
    }
    case 6: {  // snow lies on the lit side of the crowns and fills the clearings
        const Cell crown = cellNoise(x, y, kSize, 6, 21);
        const float body = std::max(0.0f, 1.0f - crown.distance * 1.35f);
        const float fine = noise(x, y, 16, 2, 102);
        const Cell shifted = cellNoise(x + 1.5f, y + 1.5f, kSize, 6, 21);
        const float upperLeft = crown.distance - shifted.distance;  // positive facing the light
        const float onCrown = std::clamp(0.25f + upperLeft * 2.5f + (fine - 0.5f) * 1.5f, 0.0f, 0.9f);
        const float clearing = std::clamp((crown.distance - 0.58f) * 4.0f, 0.0f, 1.0f);
        return std::max(onCrown * std::min(1.0f, body * 3.0f), clearing);
    }
    default: return 1.0f;
    }
}

Colour winter(int kind, float x, float y)
{
    if (kind == 0)
        return ice(x, y);
    if (kind == 1 && puddles(x, y) > 0.61f)
        return ice(x, y);
    const Colour bare = kSummer[kind](x, y);
    const float grey = (bare.r + bare.g + bare.b) / 3;
    const Colour frozen = mix(bare, Colour{grey, grey, grey * 1.05f, 1}, 0.5f);  // winter drains the colour
    return mix(frozen, snow(x, y), snowCover(kind, x, y));
}

}  // namespace

std::vector<Picture> makeGround(bool winterSet)
{
    static const char* const kSummerNames[7] = {"water", "marsh", "grass", "ford", "fields", "rock", "woods"};
    static const char* const kWinterNames[7] = {"ice",         "snow_marsh", "snow",      "snow_ford",
                                                "snow_fields", "snow_rock",  "snow_woods"};
    std::vector<Picture> out;
    for (int kind = 0; kind < 7; ++kind) {
        Canvas canvas(kSize, kSize);
        canvas.shade([&](float x, float y) { return winterSet ? winter(kind, x, y) : kSummer[kind](x, y); });
        out.push_back(canvas.toPicture(winterSet ? kWinterNames[kind] : kSummerNames[kind], false));
    }
    return out;
}

}  // namespace korvane::art
