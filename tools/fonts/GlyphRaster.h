// Rasterises the printable ASCII glyphs of a TrueType face at one pixel size into 16-level coverage cells.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvane::tools {

// One character cell: `width` (the advance) columns, rows counted from the top of the line.
struct GlyphCell {
    int code = 0;
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> coverage;  // 0..15, row-major
};

struct RasterFont {
    int spaceWidth = 0;
    int lineHeight = 0;
    int baseline = 0;  // rows from the top of the line to the baseline
    std::vector<GlyphCell> glyphs;  // codes firstCode..lastCode
};

constexpr int kFirstCode = 32;
constexpr int kLastCode = 126;

// Empty glyph list and an error line on stderr when the face cannot be read.
RasterFont rasteriseFont(const std::string& facePath, int pixelSize);

}  // namespace korvane::tools
