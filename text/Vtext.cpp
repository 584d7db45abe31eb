// Text nodes: measuring, drawing, the number field, word wrap and the text-node maker for scene/.
#include "text/Vtext.h"

#include <algorithm>

#include "runtime/InputStream.h"
#include "scene/TextNodeMaker.h"

namespace korvane {

namespace {

// Process-wide text settings; the application sets them at start-up.
Ref<Vfont> g_defaultFont;
uint32_t g_defaultColour = 0xFFFFFFFF;

// Longer help or briefing texts than this are cut: nothing the game shows comes near it.
constexpr int32_t kMaxTextBytes = 32768;

uint8_t code(char c) { return static_cast<uint8_t>(c); }

// Strings are never changed once made, so a text node may share the caller's.
Ref<String> share(const String* text) { return Ref<String>(const_cast<String*>(text)); }

Ref<Vsprite> makeTextNode(const String* text, int32_t digits) {
    Ref<Vtext> node = make<Vtext>(text);
    if (digits > 0) node->setDigits(digits);
    return node;
}

// Text the game can show: printable ASCII, tabs and line ends.
bool isTextByte(uint8_t c) { return (c >= 32 && c < 127) || c == '\n' || c == '\r' || c == '\t'; }

// The whole file as text; null when it cannot be opened or is not text (both named).
Ref<StringBuffer> readTextFile(const String* name) {
    const char* file = name != nullptr ? name->chars() : nullptr;
    Ref<InputStream> stream = openResource(name);
    if (stream == nullptr) {
        reportUnopened("Could not open ", file);
        return nullptr;
    }
    Ref<StringBuffer> text = make<StringBuffer>();
    ByteArray block = allocByte(512);
    int32_t got = 0;
    bool binary = false;
    while (!binary && (got = stream->read(block, 0, block.length())) > 0) {
        for (int32_t i = 0; i < got && text->m_length < kMaxTextBytes && !binary; ++i) {
            binary = !isTextByte(block[i]);
            text->appendChar(static_cast<char>(block[i]));
        }
        if (!binary && text->m_length >= kMaxTextBytes) {
            reportResource("Text file too long, cut short: ", file);
            break;
        }
    }
    stream->close();
    if (binary) {
        reportResource("Not a text file: ", file);
        return nullptr;
    }
    return text;
}

// Where the next character goes (17.15) and the clipped area it goes into.
struct TextPen {
    uint32_t* pixels;
    int32_t stride, rows;
    int32_t l, t, r, b;
    int32_t x, y;
};

// The text, line by line from the pen; characters outside the clip are skipped.
void drawLines(const Vtext& node, TextPen& pen, int32_t alpha) {
    Vfont* font = node.m_font;
    const int32_t lineStep = font->getLineHeight() << kFixedShift;
    const int32_t left = pen.x;
    for (const char* p = node.m_text ? node.m_text->chars() : ""; *p != 0; ++p) {
        if (*p == '\n') {
            pen.y += lineStep;
            pen.x = left;
            if (pen.b < (pen.y >> kFixedShift)) break;
        } else if ((pen.x >> kFixedShift) >= pen.r) {
            // The rest of the line is right of the clip: the pen waits there for the next line, so a long
            // line of wide characters or tabs cannot carry it past the fixed-point range.
            continue;
        } else if (*p == '\t') {
            pen.x += font->tabWidth((pen.x - node.m_drawX) >> kFixedShift) << kFixedShift;
        } else {
            const int32_t width = font->charWidth(code(*p));
            const int32_t column = pen.x >> kFixedShift;
            if (*p != ' ' && column < pen.r && column + width > pen.l && pen.y > pen.t * kFixedOne - lineStep) {
                font->drawChar(code(*p), pen.pixels, pen.stride, pen.rows, pen.l, pen.t, pen.r, pen.b, pen.x, pen.y,
                               node.m_colour, alpha);
            }
            pen.x += width << kFixedShift;
        }
    }
}

}  // namespace

Vtext::Vtext() : m_font(g_defaultFont), m_colour(g_defaultColour) {}

Vtext::Vtext(const String* text) : Vtext() { setText(text); }

Vtext::Vtext(Vfont* font, const String* text) : Vtext() {
    m_font = font;
    setText(text);
}

void Vtext::setDefaultFont(Vfont* font) { g_defaultFont = font; }
Vfont* Vtext::defaultFont() { return g_defaultFont; }
void Vtext::setDefaultColour(uint32_t colour) { g_defaultColour = colour; }
uint32_t Vtext::defaultColour() { return g_defaultColour; }

int32_t Vtext::layoutSignature(int32_t x, int32_t y, int32_t scale) {
    const uint32_t inner = static_cast<uint32_t>(m_checksum) + 128u * static_cast<uint32_t>(m_height) +
                           16u * static_cast<uint32_t>(m_picture) + static_cast<uint32_t>(y);
    const uint32_t sum = m_colour + 8u * inner + static_cast<uint32_t>(m_width) + m_fill +
                         static_cast<uint32_t>(m_alpha) + static_cast<uint32_t>(x) + static_cast<uint32_t>(scale);
    return static_cast<int32_t>(sum);
}

void Vtext::draw(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b) {
    int32_t alpha = m_alpha;
    if (m_parent && m_parent->m_alpha != kFixedOne) alpha = mulFixed(alpha, m_parent->m_alpha);
    if ((m_fill >> 24) != 0) fillRect(pixels, stride, rows, l, t, r, b, m_fill, static_cast<int32_t>(m_fill >> 24));
    if (m_font) {
        TextPen pen{pixels, stride, rows, l, t, r, b, m_drawX + kFixedOne, m_drawY};
        drawLines(*this, pen, alpha);
        // The number field is drawn with the node's own opacity, whatever its parent's.
        for (int32_t i = m_digitCount - 1; i >= 0; --i) {
            const uint8_t digit = m_digits[i];
            if (digit != ' ') {
                m_font->drawChar(digit, pixels, stride, rows, l, t, r, b, pen.x, pen.y, m_colour, m_alpha);
            }
            pen.x += m_font->charWidth(digit) << kFixedShift;
        }
    }
    if (m_firstChild) drawChildren(pixels, stride, rows, l, t, r, b);
}

void Vtext::decrement() { setNumber(getNumber() - 1); }

int32_t Vtext::getNumber() {
    uint32_t value = 0;
    for (int32_t i = m_digitCount - 1; i >= 0; --i) {
        const uint8_t c = m_digits[i];
        if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
    }
    return static_cast<int32_t>(value);
}

void Vtext::increment() {
    if (m_digitCount == 0) return;
    for (int32_t i = 0;; ++i) {
        if (i == m_digitCount) {
            // Carry out of the top digit: a new '1' when there is room, else every digit has wrapped to '0'.
            if (m_digitCount < m_digitMax) m_digits[m_digitCount++] = '1';
            break;
        }
        if (m_digits[i] < '9' || m_digits[i] > '~') {
            ++m_digits[i];
            break;
        }
        m_digits[i] = '0';
    }
    layout();
}

void Vtext::layout() {
    if (m_firstChild) {
        m_width = m_firstChild->m_width;
        m_height = m_firstChild->m_height;
        return;
    }
    m_checksum = 0;
    // A node with a number field is measured even without text, so the field alone still shows.
    if (!m_font || (!m_text && m_digitCount == 0)) return;
    const int32_t lineHeight = m_font->getLineHeight();
    int32_t x = 1, widest = 0, height = lineHeight;
    for (const char* p = m_text ? m_text->chars() : ""; *p != 0; ++p) {
        m_checksum += code(*p);
        if (*p == '\n') {
            widest = std::max(widest, x);
            x = 1;
            height += lineHeight;
        } else {
            x += *p == '\t' ? m_font->tabWidth(x) : m_font->charWidth(code(*p));
        }
    }
    for (int32_t i = m_digitCount - 1; i >= 0; --i) {
        m_checksum += m_digits[i];
        x += m_font->charWidth(m_digits[i]);
    }
    m_width = std::max(widest, x);
    m_height = height;
}

void Vtext::setNumberText(const StringBuffer* chars) {
    const int32_t length = chars != nullptr ? chars->m_length : 0;
    m_digitCount = std::min(length, m_digitMax);
    for (int32_t i = 0; i < m_digitCount; ++i) m_digits[i] = code(chars->m_buf[length - 1 - i]);
    layout();
}

void Vtext::setNumber(int32_t n) {
    // Counters never go below zero; a negative value shows as 0.
    uint32_t rest = n > 0 ? static_cast<uint32_t>(n) : 0;
    m_digitCount = 0;
    while (m_digitCount < m_digitMax) {
        m_digits[m_digitCount++] = static_cast<uint8_t>('0' + rest % 10);
        rest /= 10;
        if (rest == 0) break;
    }
    layout();
}

void Vtext::setDigits(int32_t n) {
    n = std::max(n, 0);
    m_digits = allocByte(n);
    m_digitMax = n;
    // The field keeps its count, but never more characters than the new array holds.
    m_digitCount = std::min(m_digitCount, n);
    if (m_font) m_checksum += n * m_font->charWidth('0');
}

void Vtext::loadText(const String* name) {
    Ref<StringBuffer> text = readTextFile(name);
    if (text) setWrappedText(text);
}

void Vtext::setFont(Vfont* font, const String* text) {
    m_font = font;
    setText(text);
}

void Vtext::setText(const String* text) {
    m_text = share(text);
    layout();
}

void Vtext::setWrappedText(StringBuffer* chars) {
    if (chars == nullptr) return;
    Vfont* font = m_font ? m_font.get() : g_defaultFont.get();
    if (font != nullptr) {
        int32_t x = 1, space = -1, afterSpace = 0;
        for (int32_t i = 0; i < chars->m_length; ++i) {
            const char c = chars->m_buf[i];
            if (c == '\n') {
                x = 1;
                space = -1;
                continue;
            }
            x += font->charWidth(code(c));
            if (c == ' ') {
                space = i;
                afterSpace = x;
            }
            if (x > m_width && space >= 0) {
                chars->m_buf[space] = '\n';
                x -= afterSpace - 1;  // the new line starts at 1, as layout measures it
                space = -1;
            }
        }
    }
    setText(chars->toString());
}

void Vtext::setColour(uint32_t colour) { m_colour = colour; }

Ref<String> Vtext::getText() { return m_text; }

void registerTextNodes() { setTextNodeMaker(&makeTextNode); }

}  // namespace korvane
