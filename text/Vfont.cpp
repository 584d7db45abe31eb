// Font files: checked loading of the glyph table and data, glyph drawing with blending and shadow.
#include "text/Vfont.h"

#include <algorithm>
#include <cstddef>

namespace korvane {

namespace {

// Bounds of a font we are willing to load: 8-bit codes, metrics that fit a glyph row in a 16-bit width
// and a glyph table far larger than any of our fonts needs.
constexpr int32_t kMaxCode = 255;
constexpr int32_t kMaxMetric = 255;
constexpr int32_t kMaxGlyphBytes = 65536;
constexpr int32_t kMaxGlyphData = 1 << 20;
// Glyphs taller than a line can be, or beyond this much coverage in all, are drawn from their runs.
constexpr int32_t kMaxCoverage = 1 << 20;

bool inRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// Index of the glyph of `code` in the glyph arrays, or -1 when the font has none.
int32_t glyphIndex(const Vfont& font, int32_t code) {
    if (code < font.m_firstChar || code > font.m_lastChar) return -1;
    const int32_t index = code - font.m_firstChar;
    if (index >= font.m_glyphWidth.length() || index + 1 >= font.m_glyphStart.length()) return -1;
    return index;
}

void clearFont(Vfont& font) {
    font.m_glyphData.reset();
    font.m_glyphStart.reset();
    font.m_glyphWidth.reset();
    font.m_coverage.reset();
    font.m_coverageStart.reset();
    font.m_glyphRows.reset();
    font.m_spare = 0;
    font.m_lineHeight = 0;
    font.m_firstChar = 0;
    font.m_lastChar = 0;
    font.m_spaceWidth = 0;
    font.m_tabStop = 0;
}

// The glyph table: a byte length per code, then its width when the glyph has data.
bool readGlyphTable(Vfont& font, int32_t count) {
    font.m_glyphStart = allocInt(count + 1);
    font.m_glyphWidth = allocShort(count);
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        font.m_glyphStart[i] = total;
        const int32_t length = font.readNumber();
        if (!inRange(length, 0, kMaxGlyphBytes)) return false;
        if (length > 0) {
            const int32_t width = font.readNumber();
            if (!inRange(width, 1, kMaxMetric)) return false;
            font.m_glyphWidth[i] = static_cast<int16_t>(width);
        }
        total += length;
        if (total > kMaxGlyphData) return false;
    }
    font.m_glyphStart[count] = total;
    return true;
}

// Everything after the file is open; false at the first number that is missing or out of bounds.
bool readFontFile(Vfont& font) {
    font.m_spaceWidth = font.readNumber();
    font.m_lineHeight = font.readNumber();
    font.m_spare = font.readNumber();
    font.m_firstChar = font.readNumber();
    font.m_lastChar = font.readNumber();
    if (!inRange(font.m_spaceWidth, 0, kMaxMetric) || !inRange(font.m_lineHeight, 0, kMaxMetric) ||
        font.m_spare < 0 || !inRange(font.m_firstChar, 0, kMaxCode) ||
        !inRange(font.m_lastChar, font.m_firstChar, kMaxCode)) {
        return false;
    }
    font.m_tabStop = 7 * font.m_spaceWidth;
    const int32_t count = font.m_lastChar - font.m_firstChar + 1;
    if (!readGlyphTable(font, count)) return false;
    const int32_t dataLength = font.readNumber();
    if (dataLength != font.m_glyphStart[count]) return false;
    font.m_glyphData = allocByte(dataLength);
    return readFully(font.m_file, font.m_glyphData, 0, dataLength);
}

// The runs of a glyph: each data byte is n (1..16, 0 standing for 16) pixels of one coverage.
template <class Run>
void forEachRun(const Vfont& font, int32_t index, Run&& run) {
    const int32_t end = std::min(font.m_glyphStart[index + 1], font.m_glyphData.length());
    for (int32_t i = font.m_glyphStart[index]; i < end; ++i) {
        const uint8_t byte = font.m_glyphData[i];
        run((byte >> 4) != 0 ? byte >> 4 : 16, byte & 15);
    }
}

// Rows of coverage the glyph's runs fill, the last one padded with empty pixels.
int32_t glyphRows(const Vfont& font, int32_t index) {
    const int32_t width = font.m_glyphWidth[index];
    if (width <= 0) return 0;
    int64_t pixels = 0;
    forEachRun(font, index, [&pixels](int32_t n, int32_t) { pixels += n; });
    return static_cast<int32_t>(std::min<int64_t>((pixels + width - 1) / width, kMaxMetric + 1));
}

// Unpacks every glyph that fits into rows of coverage bytes; the rest are drawn from their runs.
void unpackGlyphs(Vfont& font) {
    const int32_t count = font.m_glyphWidth.length();
    font.m_coverageStart = allocInt(count);
    font.m_glyphRows = allocShort(count);
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t rows = glyphRows(font, i);
        const int32_t size = rows * font.m_glyphWidth[i];
        const bool fits = rows <= kMaxMetric && size <= kMaxCoverage - total;
        font.m_coverageStart[i] = fits ? total : -1;
        font.m_glyphRows[i] = static_cast<int16_t>(fits ? rows : 0);
        if (fits) total += size;
    }
    font.m_coverage = allocByte(total);
    for (int32_t i = 0; i < count; ++i) {
        int32_t at = font.m_coverageStart[i];
        if (at < 0) continue;
        forEachRun(font, i, [&](int32_t n, int32_t c) {
            for (int32_t k = 0; k < n; ++k) font.m_coverage[at++] = static_cast<uint8_t>(c);
        });
    }
}

// Each channel moves k sixteenths of the way to the colour, rounded down: dc + (k (cc - dc) >> 4), which is
// ((16 - k) dc + k cc) >> 4. That sum stays below 4096, so red and blue share one word without spilling.
uint32_t blendLevel(uint32_t d, uint32_t colour, int32_t k) {
    if (k >= 15) return colour;
    if (k == 7) return ((colour >> 1) & 0x7F7F7F) + ((d >> 1) & 0x7F7F7F);
    const uint32_t keep = static_cast<uint32_t>(16 - k), take = static_cast<uint32_t>(k);
    const uint32_t redBlue = (((d & 0xFF00FF) * keep + (colour & 0xFF00FF) * take) >> 4) & 0xFF00FF;
    const uint32_t green = (((d & 0xFF00) * keep + (colour & 0xFF00) * take) >> 4) & 0xFF00;
    return redBlue | green;
}

// The soft drop shadow under a fully opaque glyph pixel of coverage c.
uint32_t shade(uint32_t d, int32_t c) {
    if (c >= 8) return (d >> 1) & 0x7F7F7F;
    return (d - ((d >> 2) & 0x3F3F3F)) & 0xFFFFFF;
}

// One glyph being drawn: the clip rectangle (inside the buffer) and the pen walking the glyph's rows.
struct GlyphPen {
    uint32_t* pixels;
    int32_t stride;
    int32_t l, t, r, b;
    int32_t gx, width;
    int32_t col, py;
    uint32_t colour;
    bool shadow;

    // n pixels from the pen along the glyph's rows; painted at level k (0: only advance).
    void run(int32_t n, int32_t c, int32_t k) {
        while (n > 0) {
            const int32_t span = std::min(n, width - col);
            if (k > 0 && py >= t && py < b) paintSpan(gx + col, gx + col + span, c, k);
            col += span;
            n -= span;
            if (col == width) {
                col = 0;
                ++py;
            }
        }
    }

    // The unpacked glyph's rows and columns inside the clip, pixel by pixel in the order its runs paint them;
    // `levels` gives each coverage's level.
    void paintCoverage(const uint8_t* coverage, int32_t rows, const int32_t levels[16]) {
        const int32_t firstRow = std::max(0, t - py), endRow = std::min(rows, b - py);
        const int32_t firstColumn = std::max(0, l - gx), endColumn = std::min(width, r - gx);
        for (int32_t gy = firstRow; gy < endRow; ++gy) {
            const int32_t y = py + gy;
            uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * stride;
            const bool shadowRow = shadow && y < b - 1;
            const uint8_t* line = coverage + gy * width;
            for (int32_t column = firstColumn; column < endColumn; ++column) {
                const int32_t c = line[column];
                const int32_t k = levels[c];
                if (k == 0) continue;
                const int32_t px = gx + column;
                row[px] = blendLevel(row[px], colour, k);
                if (shadowRow && px < r - 1) row[stride + px + 1] = shade(row[stride + px + 1], c);
            }
        }
    }

    void paintSpan(int32_t from, int32_t to, int32_t c, int32_t k) {
        from = std::max(from, l);
        to = std::min(to, r);
        uint32_t* row = pixels + static_cast<ptrdiff_t>(py) * stride;
        const bool shadowRow = shadow && py < b - 1;
        for (int32_t px = from; px < to; ++px) {
            row[px] = blendLevel(row[px], colour, k);
            if (shadowRow && px < r - 1) row[stride + px + 1] = shade(row[stride + px + 1], c);
        }
    }
};

}  // namespace

int32_t Vfont::charWidth(int32_t code) {
    if (code == ' ') return m_spaceWidth;
    const int32_t index = glyphIndex(*this, code);
    return index < 0 ? 0 : m_glyphWidth[index];
}

void Vfont::drawChar(int32_t code, uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r,
                     int32_t b, int32_t x, int32_t y, uint32_t colour, int32_t alpha) {
    const int32_t index = glyphIndex(*this, code);
    if (index < 0 || m_glyphWidth[index] <= 0 || pixels == nullptr) return;
    const int32_t start = m_glyphStart[index];
    const int32_t end = std::min(m_glyphStart[index + 1], m_glyphData.length());
    GlyphPen pen{pixels, stride, std::max(l, 0), std::max(t, 0), std::min(r, stride), std::min(b, rows),
                 x >> kFixedShift, m_glyphWidth[index], 0, y >> kFixedShift, colour, alpha == kFixedOne};
    if (pen.l >= pen.r || pen.t >= pen.b) return;
    int32_t levels[16];
    for (int32_t c = 0; c < 16; ++c) {
        const int64_t u = static_cast<int64_t>(alpha) * c;
        levels[c] = u < kFixedOne ? 0 : static_cast<int32_t>(std::min<int64_t>(u >> kFixedShift, 15));
    }
    if (index < m_coverageStart.length() && m_coverageStart[index] >= 0) {
        pen.paintCoverage(m_coverage.data() + m_coverageStart[index], m_glyphRows[index], levels);
        return;
    }
    const uint8_t* data = m_glyphData.data();
    for (int32_t i = start; i < end && pen.py < pen.b; ++i) {
        const int32_t n = (data[i] >> 4) != 0 ? data[i] >> 4 : 16;
        const int32_t c = data[i] & 15;
        pen.run(n, c, levels[c]);
    }
}

int32_t Vfont::getLineHeight() { return m_lineHeight; }

bool Vfont::loadFont(const String* name) {
    clearFont(*this);
    m_file = openResource(name);
    if (m_file == nullptr) {
        reportUnopened("Could not open ", name != nullptr ? name->chars() : nullptr);
        return false;
    }
    m_oneByte = allocByte(1);
    const bool loaded = readFontFile(*this);
    if (loaded) unpackGlyphs(*this);
    m_file->close();
    m_file = nullptr;
    m_oneByte.reset();
    if (!loaded) {
        clearFont(*this);
        reportResource("Malformed font file ", name != nullptr ? name->chars() : nullptr);
    }
    return loaded;
}

int32_t Vfont::readByte() {
    if (m_file == nullptr || m_oneByte.empty() || m_file->read(m_oneByte, 0, 1) != 1) return -1;
    return m_oneByte[0];
}

int32_t Vfont::readNumber() {
    return readBase128([this] { return readByte(); });
}

int32_t Vfont::stringWidth(const String* text) {
    if (text == nullptr) return 0;
    int32_t x = 0;
    for (const char* p = text->chars(); *p != 0; ++p) {
        x += *p == '\t' ? tabWidth(x) : charWidth(static_cast<uint8_t>(*p));
    }
    return x;
}

int32_t Vfont::tabWidth(int32_t x) {
    if (m_tabStop <= 0) return 0;
    return m_tabStop - ((x % m_tabStop) + m_tabStop) % m_tabStop;
}

}  // namespace korvane
