// Lettering builder: renders every line the title and end pictures use with FreeType from DejaVu Sans Bold
// into 8-bit PGM coverage masks. Run on purpose (the regenerate_fonts target); its output is committed.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <string>
#include <vector>

#include "tools/art/TextMask.h"
#include "tools/common/Files.h"

namespace korvane::tools {
namespace {

// Face owns the FreeType library and face and releases both in its destructor; copying is deleted,
// so each is freed once.
struct Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    explicit Face(const char* path) {
        // If either call fails, face stays null, which main checks; a library created before a
        // failed face load is still freed by the destructor.
        if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, path, 0, &face) != 0) face = nullptr;
    }
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
};

// 8-bit grey coverage, row-major, width x height bytes.
struct Grey {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// The line's glyphs with kerning, in a mask two pixels wider than the pen's travel and one line high.
Grey renderLine(FT_Face face, const art::LetteringLine& line) {
    Grey mask;
    // Width 0 lets FreeType derive it from the height. On failure the mask stays empty, which main
    // reports.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(line.pixelSize)) != 0) return mask;
    // Metrics are 26.6 fixed point, so >> 6 gives whole pixels; the descender is negative, hence
    // the negation.
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    // First pass measures, second draws.
    for (int pass = 0; pass < 2; ++pass) {
        // Both passes run the same pen arithmetic, kerning included, so pass 1 places each glyph
        // exactly where pass 0 counted it.
        int pen = 0;
        FT_UInt previous = 0;
        for (const char* c = line.text; *c != 0; ++c) {
            const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<unsigned char>(*c));
            FT_Vector kern;
            // Kerning applies only between two glyphs the face has; a character it lacks has index
            // 0 and gets none.
            if (previous && glyph && FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern) == 0)
                pen += static_cast<int>(kern.x >> 6);
            // A glyph that fails to load is skipped without advancing the pen, and previous keeps
            // the last glyph that loaded.
            if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot slot = face->glyph;
            // Rows are copied only in pass 1, once the mask exists; pass 0 loads the same glyphs
            // just for their advances.
            for (unsigned row = 0; pass == 1 && row < slot->bitmap.rows; ++row) {
                for (unsigned col = 0; col < slot->bitmap.width; ++col) {
                    const int x = pen + slot->bitmap_left + static_cast<int>(col);
                    // Rows are placed from the baseline at row ascent, so the parts of a bitmap
                    // above the baseline land at smaller y.
                    const int y = ascent - slot->bitmap_top + static_cast<int>(row);
                    // Pixels outside the mask are dropped, such as a negative left bearing on the
                    // first letter.
                    if (x >= 0 && y >= 0 && x < mask.width && y < mask.height)
                        mask.pixels[static_cast<size_t>(y) * mask.width + x] =
                            slot->bitmap.buffer[row * slot->bitmap.pitch + col];
                }
            }
            // Advance is also 26.6; spacing adds the line's extra pixels after every letter, the
            // last one included.
            pen += static_cast<int>(slot->advance.x >> 6) + line.spacing;
            previous = glyph;
        }
        if (pass == 0) {
            // Width is the pen's final travel plus 2 and height is ascent plus descent; all pixels
            // start at 0 so gaps stay uncovered.
            mask.width = pen + 2;
            mask.height = ascent + descent;
            mask.pixels.assign(static_cast<size_t>(mask.width) * mask.height, 0);
        }
    }
    return mask;
}

bool writePgm(const std::string& path, const Grey& mask) {
    // Binary PGM: P5, width, height and maximum 255, then a single newline before the raw bytes,
    // which is the layout loadLettering reads.
    const std::string header = "P5\n" + std::to_string(mask.width) + " " + std::to_string(mask.height) + "\n255\n";
    std::vector<uint8_t> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), mask.pixels.begin(), mask.pixels.end());
    return writeBytes(path, bytes);
}

}  // namespace
}  // namespace korvane::tools

int main(int argc, char** argv) {
    using namespace korvane;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BOLD_FACE.ttf OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    tools::Face face(argv[1]);
    if (!face.face) {
        std::fprintf(stderr, "lettering: cannot load %s\n", argv[1]);
        return 1;
    }
    // Writes each line under letteringFileName, the name loadLettering opens; the first failure
    // ends the run with exit 1.
    for (const art::LetteringLine& line : art::kLetteringLines) {
        const tools::Grey mask = tools::renderLine(face.face, line);
        const std::string path = std::string(argv[2]) + "/" + art::letteringFileName(line);
        if (mask.pixels.empty() || !tools::writePgm(path, mask)) {
            std::fprintf(stderr, "lettering: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
