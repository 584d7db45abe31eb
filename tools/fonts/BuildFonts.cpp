// Font builder: writes f10.bin, f13.bin and f16.bin from a TrueType face and checks each through Vfont.
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/DirectoryHost.h"
#include "runtime/Runtime.h"
#include "text/Vfont.h"
#include "tools/common/Files.h"
#include "tools/fonts/FontFile.h"
#include "tools/fonts/GlyphRaster.h"

namespace korvane::tools {
namespace {

// main builds one font per entry, named f<size>.bin.
constexpr int kPixelSizes[] = {10, 13, 16};

// The game's loader must see exactly the metrics and runs we encoded.
bool readsBack(const std::string& name, const RasterFont& raster) {
    // The font is reloaded by its bare name, while buildFont wrote it to programDirectory plus
    // that same name.
    Ref<Vfont> font = make<Vfont>();
    if (!font->loadFont(String::copyOf(name.c_str(), static_cast<int32_t>(name.size())))) return false;
    // Checks the header values first: space width, line height and the code range
    // kFirstCode..kLastCode.
    if (font->m_spaceWidth != raster.spaceWidth || font->getLineHeight() != raster.lineHeight ||
        font->m_firstChar != kFirstCode || font->m_lastChar != kLastCode) {
        return false;
    }
    for (const GlyphCell& cell : raster.glyphs) {
        // Re-encodes each glyph and compares it with the loaded data: first the run count, taken
        // from consecutive m_glyphStart offsets, then each byte.
        const std::vector<uint8_t> runs = encodeGlyph(cell);
        const int index = cell.code - kFirstCode;
        const int start = font->m_glyphStart[index];
        if (font->m_glyphStart[index + 1] - start != static_cast<int>(runs.size())) return false;
        // Space is skipped; any other glyph with no runs must report width 0.
        if (cell.code != ' ' && font->charWidth(cell.code) != (runs.empty() ? 0 : cell.width)) return false;
        for (size_t i = 0; i < runs.size(); ++i) {
            if (font->m_glyphData[start + static_cast<int>(i)] != runs[i]) return false;
        }
    }
    return true;
}

bool buildFont(const std::string& facePath, const std::string& directory, int pixelSize) {
    const RasterFont raster = rasteriseFont(facePath, pixelSize);
    // An empty glyph list means rasterising failed, so nothing is written.
    if (raster.glyphs.empty()) return false;
    // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) on a literal + std::string.
    std::string name = "f";
    name += std::to_string(pixelSize);
    name += ".bin";
    const std::string path = directory + name;
    // On a failed write or a mismatch the file is deleted, so no bad font is left in the
    // directory.
    if (!writeBytes(path, encodeFont(raster)) || !readsBack(name, raster)) {
        std::fprintf(stderr, "fonts: %s did not read back as written\n", path.c_str());
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace
}  // namespace korvane::tools

int main(int argc, char** argv) {
    using namespace korvane;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FACE.ttf OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    // The host is set before resetRuntime and any font load, and cleared before returning while
    // directory still exists.
    DirectoryHost directory(argv[2]);
    setHost(&directory);
    resetRuntime();
    bool built = true;
    // Keeping built on the right of && means every size is tried even after one fails; the exit
    // code is 1 if any size failed and 2 on bad usage.
    for (int size : tools::kPixelSizes) built = tools::buildFont(argv[1], directory.programDirectory(), size) && built;
    setHost(nullptr);
    return built ? 0 : 1;
}
