// Rasterises a line of text with DejaVu Sans Bold into a coverage mask, for the title and end pictures.
#pragma once
#include <string>
#include <vector>

#include "tools/art/Canvas.h"

namespace korvane::art {

struct TextMask {
    int width = 0, height = 0;
    std::vector<float> coverage;  // 0..1 per pixel, row-major
    float at(int x, int y) const
    {
        return (x < 0 || y < 0 || x >= width || y >= height) ? 0.0f : coverage[static_cast<size_t>(y) * width + x];
    }
};

// The text at the given pixel size with `spacing` extra pixels between letters; empty (with a diagnostic)
// when the font cannot be loaded.
TextMask renderText(const std::string& text, int pixelSize, int spacing = 0);

struct Lettering {
    Colour top, bottom;      // fill, a vertical gradient over the letters
    Colour outline;          // drawn around the letters
    float outlineWidth = 2;  // pixels
    Colour shadow;           // cast down and right
    int shadowOffset = 3;
};

// Paints the text mask onto the canvas with its top-left corner at (left, top).
void paintText(Canvas& canvas, const TextMask& mask, int left, int top, const Lettering& style);

}  // namespace korvane::art
