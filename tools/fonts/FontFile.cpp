// The font file encoder of the font builder.
#include "tools/fonts/FontFile.h"

#include <algorithm>

namespace korvane::tools {

std::vector<uint8_t> encodeGlyph(const GlyphCell& cell) {
    std::vector<uint8_t> out;
    const auto& coverage = cell.coverage;
    const auto lastInk = std::find_if(coverage.rbegin(), coverage.rend(), [](uint8_t c) { return c != 0; });
    // Index just past the last non-zero pixel: for coverage {0,3,3,0,0} the reverse search stops 2
    // from the end, so end is 3; an all-zero cell gives end 0 and no bytes.
    const size_t end = coverage.size() - static_cast<size_t>(lastInk - coverage.rbegin());
    for (size_t i = 0; i < end;) {
        const uint8_t level = coverage[i];
        size_t n = 1;
        while (n < 16 && i + n < end && coverage[i + n] == level) ++n;
        // The high nibble holds the count, so a run of 16 stores 0 there; the level fills the low
        // nibble and has to stay below 16.
        out.push_back(static_cast<uint8_t>(((n & 15) << 4) | level));
        i += n;
    }
    return out;
}

std::vector<uint8_t> encodeFont(const RasterFont& font) {
    std::vector<uint8_t> out;
    appendNumber(out, static_cast<uint32_t>(font.spaceWidth));
    appendNumber(out, static_cast<uint32_t>(font.lineHeight));
    appendNumber(out, static_cast<uint32_t>(font.baseline));
    appendNumber(out, kFirstCode);
    appendNumber(out, kLastCode);
    std::vector<uint8_t> data;
    for (const GlyphCell& cell : font.glyphs) {
        const std::vector<uint8_t> runs = encodeGlyph(cell);
        appendNumber(out, static_cast<uint32_t>(runs.size()));
        // An inkless glyph is written as a single zero count with no width.
        if (!runs.empty()) appendNumber(out, static_cast<uint32_t>(cell.width));
        data.insert(data.end(), runs.begin(), runs.end());
    }
    appendNumber(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace korvane::tools
