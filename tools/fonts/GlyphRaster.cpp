// FreeType rasterising of the font builder: glyph bitmaps placed in cells of one line height.
#include "tools/fonts/GlyphRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

namespace korvane::tools {

namespace {

// A rendered glyph before it is placed in its cell.
struct Bitmap {
    // Whole pixels: left from the pen, top from the baseline up to the first row, advance rounded
    // from FreeType's 26.6 units.
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    std::vector<uint8_t> gray;
};

bool renderGlyph(FT_Face face, int code, Bitmap& out) {
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = static_cast<int>(bitmap.width);
    out.rows = static_cast<int>(bitmap.rows);
    // Adding 32 before the shift rounds to the nearest pixel: an advance of 600 (9.375 px) gives
    // 632 >> 6 = 9.
    out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    out.gray.assign(static_cast<size_t>(out.width) * out.rows, 0);
    for (int y = 0; y < out.rows; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Copied row by row because the buffer's pitch can exceed its width; gray ends up
            // packed width by rows.
            out.gray[static_cast<size_t>(y) * out.width + x] = bitmap.buffer[y * bitmap.pitch + x];
        }
    }
    return true;
}

// Puts the bitmap into a cell of the glyph's advance, shifting ink that starts left of the cell inside it.
GlyphCell placeInCell(int code, const Bitmap& bitmap, int baseline) {
    GlyphCell cell;
    cell.code = code;
    cell.width = bitmap.advance;
    // Rows run from the line top to the bottom of the ink: baseline 12, top 9 and 11 rows give 12
    // - 9 + 11 = 14; an inkless glyph gets 0 rows and no coverage.
    cell.rows = bitmap.rows == 0 ? 0 : baseline - bitmap.top + bitmap.rows;
    cell.coverage.assign(static_cast<size_t>(cell.width) * cell.rows, 0);
    // Ink left of the pen moves to column 0 and ink past the advance is pulled left to fit; a
    // bitmap wider than the cell starts at 0 and the loop drops its extra columns.
    const int left = std::clamp(bitmap.left, 0, std::max(0, cell.width - bitmap.width));
    for (int y = 0; y < bitmap.rows; ++y) {
        const int row = baseline - bitmap.top + y;
        for (int x = 0; x < bitmap.width && left + x < cell.width; ++x) {
            const int gray = bitmap.gray[static_cast<size_t>(y) * bitmap.width + x];
            // Rounds 0..255 to 0..15: 255 gives 15, 128 gives 8.
            const auto level = static_cast<uint8_t>((gray * 15 + 127) / 255);  // 16 coverage levels
            cell.coverage[static_cast<size_t>(row) * cell.width + left + x] = level;
        }
    }
    return cell;
}

}  // namespace

RasterFont rasteriseFont(const std::string& facePath, int pixelSize) {
    RasterFont font;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, facePath.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        std::fprintf(stderr, "fonts: cannot read %s at %d pixels\n", facePath.c_str(), pixelSize);
        if (library != nullptr) FT_Done_FreeType(library);
        return font;
    }
    std::vector<Bitmap> bitmaps(kLastCode - kFirstCode + 1);
    int ascent = 0, descent = 0;
    bool complete = true;
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        Bitmap& bitmap = bitmaps[code - kFirstCode];
        // renderGlyph is called first so every code is still rendered after one fails.
        complete = renderGlyph(face, code, bitmap) && complete;
        // Empty bitmaps, such as the space, leave ascent and descent alone.
        if (bitmap.rows == 0) continue;
        ascent = std::max(ascent, bitmap.top);
        descent = std::max(descent, bitmap.rows - bitmap.top);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!complete) {
        std::fprintf(stderr, "fonts: %s lacks printable ASCII glyphs\n", facePath.c_str());
        return font;
    }
    // With ascent 12 and descent 3, the baseline is row 12 and lines are 16 rows tall.
    font.baseline = ascent;
    font.lineHeight = ascent + descent + 1;  // one spare row for the drop shadow
    font.spaceWidth = bitmaps[' ' - kFirstCode].advance;
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        font.glyphs.push_back(placeInCell(code, bitmaps[code - kFirstCode], ascent));
    }
    return font;
}

}  // namespace korvane::tools
