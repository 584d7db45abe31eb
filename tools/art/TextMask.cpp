// The lettering masks, read from the committed PGM files that tools/fonts/BuildLettering.cpp renders.
#include "tools/art/TextMask.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace korvane::art {

std::string letteringFileName(const LetteringLine& line)
{
    std::string name;
    // Letters and digits are kept, lower-cased, and any other byte, spaces included, becomes '_';
    // kTitleLine therefore gives europe__1944-12-2.pgm.
    for (const char* c = line.text; *c != 0; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? static_cast<char>(std::tolower(*c)) : '_';
    return name + "-" + std::to_string(line.pixelSize) + "-" + std::to_string(line.spacing) + ".pgm";
}

TextMask loadLettering(const LetteringLine& line)
{
    // The name must match what the lettering builder writes under the same function.
    const std::string path = std::string(KORVANE_ART_ASSETS) + "/lettering/" + letteringFileName(line);
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    // A failed open leaves the stream failed and these reads do nothing, so both a missing file
    // and a bad header are caught by the check below.
    file >> magic >> width >> height >> maximum;
    file.get();  // the one white-space character before the pixels
    TextMask mask;
    // Caps each side at 4096 before allocating. On any failure the default 0x0 mask is returned,
    // so callers go on and draw no letters.
    if (!file || magic != "P5" || maximum != 255 || width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        std::fprintf(stderr, "lettering: %s is missing or not an 8-bit PGM\n", path.c_str());
        return mask;
    }
    // One byte per pixel, row-major, in the same order as TextMask::coverage.
    std::vector<unsigned char> grey(static_cast<size_t>(width) * height);
    if (!file.read(reinterpret_cast<char*>(grey.data()), static_cast<std::streamsize>(grey.size()))) {
        std::fprintf(stderr, "lettering: %s is cut short\n", path.c_str());
        return mask;
    }
    mask.width = width;
    mask.height = height;
    mask.coverage.resize(grey.size());
    // Grey 0..255 becomes coverage 0..1.
    std::transform(grey.begin(), grey.end(), mask.coverage.begin(), [](unsigned char g) { return g / 255.0f; });
    return mask;
}

namespace {

// Coverage of the letters grown by `radius` pixels (a round brush), for outlines and shadows.
float grown(const TextMask& mask, int x, int y, float radius)
{
    // r is the radius plus one pixel, truncated, so the half-pixel soft edge fits; radius 2 scans
    // a 7x7 block.
    const int r = static_cast<int>(radius + 1);
    float best = mask.at(x, y);
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            // falloff is radius + 0.5 - d clamped to 0..1: full within radius - 0.5 and zero
            // beyond radius + 0.5.
            const float falloff = std::min(1.0f, std::max(0.0f, radius + 0.5f - std::hypot(static_cast<float>(dx), static_cast<float>(dy))));
            // Taking the max instead of a sum keeps overlapping letters from exceeding full
            // coverage.
            best = std::max(best, mask.at(x + dx, y + dy) * falloff);
        }
    return best;
}

}  // namespace

void paintText(Canvas& canvas, const TextMask& mask, int left, int top, const Lettering& style)
{
    // The margin covers how far the outline and shadow reach past the mask, plus two pixels; the
    // title name's width 2 and offset 3 give 7.
    const int margin = static_cast<int>(style.outlineWidth) + style.shadowOffset + 2;
    for (int y = -margin; y < mask.height + margin; ++y)
        for (int x = -margin; x < mask.width + margin; ++x) {
            const int s = style.shadowOffset;
            // The shadow is the grown mask moved down and right by the offset, painted first so
            // the outline and fill cover it.
            canvas.blend(left + x, top + y, style.shadow, grown(mask, x - s, y - s, style.outlineWidth));
        }
    // The outline comes second, over the shadow and under the fill.
    for (int y = -margin; y < mask.height + margin; ++y)
        for (int x = -margin; x < mask.width + margin; ++x)
            canvas.blend(left + x, top + y, style.outline, grown(mask, x, y, style.outlineWidth));
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            // A gradient from the top colour on row 0 to the bottom colour on the last row; max(1,
            // ...) avoids dividing by zero on a one-row mask.
            const float t = static_cast<float>(y) / std::max(1, mask.height - 1);
            canvas.blend(left + x, top + y, mix(style.top, style.bottom, t), mask.at(x, y));
        }
}

}  // namespace korvane::art
