// Font file builder for the text tests.
#include "tests/text/FontFiles.h"

#include "tests/support/FakeHost.h"

namespace korvane::test {

// The header holds space width, line height, 0, first code and last code; with no glyphs the last
// code is first - 1. Each glyph then gives its run count, followed by its width only when it has
// runs. Last come the total data length and all runs in glyph order.
std::vector<uint8_t> fontFile(int32_t spaceWidth, int32_t lineHeight, int32_t first,
                              const std::vector<TestGlyph>& glyphs) {
    std::vector<uint8_t> out;
    for (int32_t value : {spaceWidth, lineHeight, 0, first, first + static_cast<int32_t>(glyphs.size()) - 1}) {
        appendNumber(out, static_cast<uint32_t>(value));
    }
    std::vector<uint8_t> data;
    for (const TestGlyph& glyph : glyphs) {
        appendNumber(out, static_cast<uint32_t>(glyph.runs.size()));
        if (!glyph.runs.empty()) appendNumber(out, static_cast<uint32_t>(glyph.width));
        data.insert(data.end(), glyph.runs.begin(), glyph.runs.end());
    }
    appendNumber(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Ref<Vfont> loadFontBytes(const std::string& directory, const std::string& name, const std::vector<uint8_t>& bytes,
                         bool* loaded) {
    // The file is written under the directory and loaded by its bare name, so the directory must
    // be the one the host reads from.
    writeFile(directory + name, bytes);
    Ref<Vfont> font = make<Vfont>();
    const bool ok = font->loadFont(String::copyOf(name.c_str(), static_cast<int32_t>(name.size())));
    if (loaded != nullptr) *loaded = ok;
    return font;
}

}  // namespace korvane::test
