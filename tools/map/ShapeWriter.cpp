// Bit-level encoding of the shape file: rectangles, styles, style changes, straight and curved edges.
#include "tools/map/ShapeWriter.h"

#include <algorithm>
#include <cstdlib>

namespace korvane::tools {

// Smallest width from 2 to 31 whose signed range [-2^(n-1), 2^(n-1)) holds the value; for 8192
// twips, 14 bits tops out at 8191, so it returns 15.
int32_t signedWidth(int32_t value) {
    int32_t n = 2;
    while (n < 31 && (value < -(1 << (n - 1)) || value >= (1 << (n - 1)))) ++n;
    return n;
}

// Emits the n low bits most significant first; a partial byte waits in m_acc until eight bits have
// gathered or align() pads it.
void ShapeWriter::bits(uint32_t value, int32_t n) {
    for (int32_t i = n - 1; i >= 0; --i) {
        m_acc = (m_acc << 1) | ((value >> i) & 1);
        if (++m_used == 8) {
            m_out.push_back(static_cast<uint8_t>(m_acc));
            m_acc = 0;
            m_used = 0;
        }
    }
}

// The cast keeps the two's complement pattern, so the low n bits carry the sign: -3 in 4 bits is
// 1101.
void ShapeWriter::signedBits(int32_t value, int32_t n) { bits(static_cast<uint32_t>(value), n); }

// Pads with zeros to the next byte boundary, which byte() relies on so that whole-byte fields
// never straddle bits.
void ShapeWriter::align() {
    if (m_used > 0) bits(0, 8 - m_used);
}

void ShapeWriter::byte(uint32_t value) {
    align();
    m_out.push_back(static_cast<uint8_t>(value));
}

// Little-endian, low byte first.
void ShapeWriter::u16(uint32_t value) {
    byte(value & 0xFF);
    byte(value >> 8);
}

void ShapeWriter::u32(uint32_t value) {
    u16(value & 0xFFFF);
    u16(value >> 16);
}

// The 5-bit count then xMin, xMax, yMin, yMax, all with that width.
void ShapeWriter::rect(int32_t xMax, int32_t yMax) {
    const int32_t n = std::max(signedWidth(xMax), signedWidth(yMax));
    bits(static_cast<uint32_t>(n), 5);
    signedBits(0, n);
    signedBits(xMax, n);
    signedBits(0, n);
    signedBits(yMax, n);
    align();
}

void ShapeWriter::path(const ShapePath& p, int32_t fillBits, int32_t& penX, int32_t& penY) {
    // Style change: move-to, fill 0, fill 1.
    bits(0, 1);
    // Flags 0x07 set fill 1, fill 0 and move-to; every path starts with an absolute move, so the
    // previous path's pen does not leak in.
    bits(0x07, 5);
    const int32_t n = std::max(signedWidth(p.startX), signedWidth(p.startY));
    bits(static_cast<uint32_t>(n), 5);
    signedBits(p.startX, n);
    signedBits(p.startY, n);
    bits(static_cast<uint32_t>(p.fill0), fillBits);
    bits(static_cast<uint32_t>(p.fill1), fillBits);
    penX = p.startX;
    penY = p.startY;
    for (const ShapeEdge& e : p.edges) {
        if (e.curved) {
            const int32_t cdx = e.controlX - penX, cdy = e.controlY - penY;
            const int32_t adx = e.x - e.controlX, ady = e.y - e.controlY;
            const int32_t w = std::max({signedWidth(cdx), signedWidth(cdy), signedWidth(adx), signedWidth(ady)});
            bits(0b10, 2);
            // Curves and lines store their width less 2 in four bits.
            bits(static_cast<uint32_t>(w - 2), 4);
            signedBits(cdx, w);
            signedBits(cdy, w);
            signedBits(adx, w);
            signedBits(ady, w);
        } else {
            const int32_t dx = e.x - penX, dy = e.y - penY;
            const int32_t w = std::max(signedWidth(dx), signedWidth(dy));
            bits(0b11, 2);
            bits(static_cast<uint32_t>(w - 2), 4);
            // A diagonal line writes both deltas; otherwise a flag says vertical and only one
            // delta follows: dx 0, dy -32 gives width 6, flags 0 and 1, then -32.
            if (dx != 0 && dy != 0) {
                bits(1, 1);
                signedBits(dx, w);
                signedBits(dy, w);
            } else {
                bits(0, 1);
                bits(dx == 0 ? 1 : 0, 1);
                signedBits(dx == 0 ? dy : dx, w);
            }
        }
        penX = e.x;
        penY = e.y;
    }
}

std::vector<uint8_t> ShapeWriter::shapeTag(int32_t frameTwips, const std::vector<uint32_t>& colours,
                                           const std::vector<ShapePath>& paths) {
    m_out.clear();
    // Shape id 1.
    u16(1);
    rect(frameTwips, frameTwips);
    byte(static_cast<uint32_t>(colours.size()));
    for (uint32_t c : colours) {
        byte(0x00);
        byte((c >> 16) & 0xFF);
        byte((c >> 8) & 0xFF);
        byte(c & 0xFF);
    }
    byte(0);
    int32_t fillBits = 1;
    while ((1u << fillBits) <= colours.size()) ++fillBits;
    bits(static_cast<uint32_t>(fillBits), 4);
    bits(0, 4);
    int32_t penX = 0, penY = 0;
    for (const ShapePath& p : paths) path(p, fillBits, penX, penY);
    // Six zero bits end the shape.
    bits(0, 6);
    align();
    return m_out;
}

std::vector<uint8_t> ShapeWriter::write(int32_t frameTwips, const std::vector<uint32_t>& colours,
                                        const std::vector<ShapePath>& paths) {
    // The tag is built first so its length is known for the long tag header.
    const std::vector<uint8_t> shape = shapeTag(frameTwips, colours, paths);
    m_out.clear();
    byte('F');
    byte('W');
    byte('S');
    byte(6);
    u32(0);
    rect(frameTwips, frameTwips);
    // Frame rate 12 in 8.8 fixed point, then one frame.
    u16(12 << 8);
    u16(1);
    // Tag 22 with length 0x3F, meaning a 32-bit length follows.
    u16(22 << 6 | 0x3F);
    u32(static_cast<uint32_t>(shape.size()));
    m_out.insert(m_out.end(), shape.begin(), shape.end());
    u16(1 << 6);  // show frame
    u16(0);
    const uint32_t length = static_cast<uint32_t>(m_out.size());
    // Patches the whole file's length, little-endian, over the zero placeholder at bytes 4 to 7.
    for (int32_t i = 0; i < 4; ++i) m_out[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    return m_out;
}

}  // namespace korvane::tools
