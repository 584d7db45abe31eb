// FreeType rendering of DejaVu Sans Bold into a coverage mask.
#include "tools/art/TextMask.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvane::art {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    Library()
    {
        if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFontPath, 0, &face) != 0)
            std::fprintf(stderr, "title text: cannot load %s\n", kFontPath);
    }
    ~Library()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

}  // namespace

TextMask renderText(const std::string& text, int pixelSize, int spacing)
{
    Library font;
    TextMask mask;
    if (!font.face || FT_Set_Pixel_Sizes(font.face, 0, pixelSize) != 0)
        return mask;
    const int ascent = static_cast<int>(font.face->size->metrics.ascender >> 6);
    const int descent = static_cast<int>(-(font.face->size->metrics.descender >> 6));
    // First pass measures, second draws.
    for (int pass = 0; pass < 2; ++pass) {
        int pen = 0;
        FT_UInt previous = 0;
        for (unsigned char ch : text) {
            const FT_UInt glyph = FT_Get_Char_Index(font.face, ch);
            if (previous && glyph) {
                FT_Vector kern;
                if (FT_Get_Kerning(font.face, previous, glyph, FT_KERNING_DEFAULT, &kern) == 0)
                    pen += static_cast<int>(kern.x >> 6);
            }
            if (FT_Load_Glyph(font.face, glyph, FT_LOAD_RENDER) != 0)
                continue;
            const FT_GlyphSlot slot = font.face->glyph;
            if (pass == 1)
                for (unsigned row = 0; row < slot->bitmap.rows; ++row)
                    for (unsigned col = 0; col < slot->bitmap.width; ++col) {
                        const int x = pen + slot->bitmap_left + static_cast<int>(col);
                        const int y = ascent - slot->bitmap_top + static_cast<int>(row);
                        if (x >= 0 && y >= 0 && x < mask.width && y < mask.height)
                            mask.coverage[static_cast<size_t>(y) * mask.width + x] =
                                slot->bitmap.buffer[row * slot->bitmap.pitch + col] / 255.0f;
                    }
            pen += static_cast<int>(slot->advance.x >> 6) + spacing;
            previous = glyph;
        }
        if (pass == 0) {
            mask.width = pen + 2;
            mask.height = ascent + descent;
            mask.coverage.assign(static_cast<size_t>(mask.width) * mask.height, 0.0f);
        }
    }
    return mask;
}

namespace {

// Coverage of the letters grown by `radius` pixels (a round brush), for outlines and shadows.
float grown(const TextMask& mask, int x, int y, float radius)
{
    const int r = static_cast<int>(radius + 1);
    float best = mask.at(x, y);
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const float falloff = std::min(1.0f, std::max(0.0f, radius + 0.5f - std::hypot(static_cast<float>(dx), static_cast<float>(dy))));
            best = std::max(best, mask.at(x + dx, y + dy) * falloff);
        }
    return best;
}

}  // namespace

void paintText(Canvas& canvas, const TextMask& mask, int left, int top, const Lettering& style)
{
    const int margin = static_cast<int>(style.outlineWidth) + style.shadowOffset + 2;
    for (int y = -margin; y < mask.height + margin; ++y)
        for (int x = -margin; x < mask.width + margin; ++x) {
            const int s = style.shadowOffset;
            canvas.blend(left + x, top + y, style.shadow, grown(mask, x - s, y - s, style.outlineWidth));
        }
    for (int y = -margin; y < mask.height + margin; ++y)
        for (int x = -margin; x < mask.width + margin; ++x)
            canvas.blend(left + x, top + y, style.outline, grown(mask, x, y, style.outlineWidth));
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            const float t = static_cast<float>(y) / std::max(1, mask.height - 1);
            canvas.blend(left + x, top + y, mix(style.top, style.bottom, t), mask.at(x, y));
        }
}

}  // namespace korvane::art
