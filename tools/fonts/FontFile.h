// Encodes a rasterised font in the game's font file format: base-128 numbers and run-length glyphs.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/common/Base128.h"
#include "tools/fonts/GlyphRaster.h"

namespace korvane::tools {

// Runs of one coverage level, up to 16 pixels a byte (16 is written as 0), row after row; the empty
// pixels after the last covered one are left out.
std::vector<uint8_t> encodeGlyph(const GlyphCell& cell);

std::vector<uint8_t> encodeFont(const RasterFont& font);

}  // namespace korvane::tools
