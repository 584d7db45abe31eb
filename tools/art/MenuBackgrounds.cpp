// Menu item backgrounds: riveted olive plates with a bevel, darker in the middle where the text sits.
#include <cmath>

#include "tools/art/Canvas.h"
#include "tools/art/Generators.h"
#include "tools/art/Noise.h"

namespace korvane::art {

namespace {

// Draws a dark rounded plate, shades the face on a second canvas, and copies it in through the
// coverage of a rectangle inset by 1.5 pixels, which leaves that rim dark. The corner radius is
// 0.28 of the height, 6.72 for a 24-pixel plate.
Picture plate(const std::string& name, int width, int height)
{
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float radius = h * 0.28f;
    Canvas canvas(width, height);
    canvas.fillPolygon(roundedRectangle(0, 0, w, h, radius), rgb(0x141a10, 0.95f));
    Canvas face(width, height);
    face.shade([&](float x, float y) {
        const float v = y / h;
        Colour c = mix(rgb(0x6e7c52), rgb(0x2c3622), std::pow(v, 0.8f));
        // Sampling x at a quarter and y at four times the scale stretches the noise into
        // horizontal brush streaks.
        const float brushed = fractalNoise(x * 0.25f, y * 4.0f, 64, 4, 3, 5u) - 0.5f;
        c = scaled(c, 1.0f + brushed * 0.18f);
        const float centre = 1.0f - std::fabs(x / w - 0.5f) * 2.0f;
        return scaled(c, 1.0f - 0.18f * centre);
    });
    const std::vector<float> inner = canvas.coverage({roundedRectangle(1.5f, 1.5f, w - 1.5f, h - 1.5f, radius - 1)});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            canvas.blend(x, y, face.get(x, y), inner[static_cast<size_t>(y) * width + x]);
    canvas.strokeLine({radius, 2.2f}, {w - radius, 2.2f}, 1.0f, rgb(0xc8d4a8, 0.55f));  // light catches the top edge
    // Two rivets sit just inside the rounded ends, at x ≈ 7.05 and 120.95 on a 128-wide plate.
    // Each is a shadow down and right, a body, and a highlight up and left.
    for (float x : {radius * 0.9f + 1, w - radius * 0.9f - 1}) {
        canvas.fillCircle(x + 0.4f, h / 2 + 0.6f, h * 0.09f + 0.6f, rgb(0x0c100a, 0.8f));
        canvas.fillCircle(x, h / 2, h * 0.09f + 0.4f, rgb(0x9aa68a));
        canvas.fillCircle(x - 0.5f, h / 2 - 0.5f, h * 0.04f, rgb(0xe8f0d8));
    }
    return canvas.toPicture(name, false);
}

}  // namespace

std::vector<Picture> makeMenuBackgrounds()
{
    return {plate("menu_small", 128, 24), plate("menu_wide", 160, 32), plate("menu", 64, 24)};
}

}  // namespace korvane::art
