// Builds small font files for the text tests: base-128 numbers, a glyph table and run-length data.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "text/Vfont.h"
#include "tools/common/Base128.h"

namespace korvane::test {

struct TestGlyph {
    int32_t width = 0;
    std::vector<uint8_t> runs;  // empty: a glyph without data
};

using tools::appendNumber;

// A well-formed font file; glyphs[i] is the glyph of code first + i.
std::vector<uint8_t> fontFile(int32_t spaceWidth, int32_t lineHeight, int32_t first,
                              const std::vector<TestGlyph>& glyphs);

// Writes the bytes as `name` into the directory and loads them into a new font.
Ref<Vfont> loadFontBytes(const std::string& directory, const std::string& name, const std::vector<uint8_t>& bytes,
                         bool* loaded = nullptr);

}  // namespace korvane::test
