// Lines of text in DejaVu Sans Bold as coverage masks, for the title and end pictures. They are rendered
// once with FreeType (tools/fonts/BuildLettering.cpp) and committed in assets/art/lettering/, so every build
// draws the same letters whatever FreeType and font release its machine has.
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

// A line of text at a pixel size with `spacing` extra pixels between letters.
struct LetteringLine {
    const char* text;
    int pixelSize;
    int spacing;
};

constexpr LetteringLine kTitleName{"KORVANE", 40, 1};
constexpr LetteringLine kTitleLine{"EUROPE  1944", 12, 2};
constexpr LetteringLine kEndLine{"CAMPAIGN  OVER", 13, 2};
constexpr LetteringLine kVictoryWord{"VICTORY", 46, 2};
// Every line the pictures use: what the lettering builder renders.
constexpr LetteringLine kLetteringLines[] = {kTitleName, kTitleLine, kEndLine, kVictoryWord};

// The mask's file name in assets/art/lettering/.
std::string letteringFileName(const LetteringLine& line);

// The committed mask of the line; empty (with a diagnostic) when its file is missing or damaged.
TextMask loadLettering(const LetteringLine& line);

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
