// Proportional bitmap font with anti-aliased run-length glyphs, read from the game's font files.
#pragma once
#include <cstdint>

#include "runtime/Array.h"
#include "runtime/Fixed.h"
#include "runtime/InputStream.h"
#include "runtime/String.h"

namespace korvane {

class Vfont : public V {
public:
    virtual int32_t charWidth(int32_t code);
    // Draws glyph `code` with its top-left at (x, y) (17.15) into the pixels, clipped to l..r-1 x t..b-1.
    virtual void drawChar(int32_t code, uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t,
                          int32_t r, int32_t b, int32_t x, int32_t y, uint32_t colour, int32_t alpha);
    virtual int32_t getLineHeight();
    // False when the file cannot be opened or is malformed; a malformed file leaves the font empty.
    virtual bool loadFont(const String* name);
    virtual int32_t readByte();
    // One base-128 number; -1 when the file ends inside it or it does not fit in 31 bits.
    virtual int32_t readNumber();
    virtual int32_t stringWidth(const String* text);
    virtual int32_t tabWidth(int32_t x);
    // drawChar magnified a whole `factor` times, each glyph pixel a factor x factor block (crisp, as the
    // interface scale draws text); the shadow falls one glyph pixel down and right.
    virtual void drawCharScaled(int32_t code, uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t,
                                int32_t r, int32_t b, int32_t x, int32_t y, uint32_t colour, int32_t alpha,
                                int32_t factor);

    ByteArray m_glyphData;
    int32_t m_spare = 0;
    int32_t m_lineHeight = 0;
    int32_t m_lastChar = 0;
    Ref<InputStream> m_file;
    int32_t m_firstChar = 0;
    IntArray m_glyphStart;
    int32_t m_spaceWidth = 0;
    int32_t m_tabStop = 0;
    ShortArray m_glyphWidth;
    ByteArray m_oneByte;  // scratch of readByte, held only while a file is open
    // The glyphs unpacked at loading, one coverage byte a pixel row by row, so that drawing touches only the
    // pixels inside the clip: the start of each glyph's coverage (-1: drawn from its runs) and its rows.
    ByteArray m_coverage;
    IntArray m_coverageStart;
    ShortArray m_glyphRows;
};

}  // namespace korvane
