// The shape file reader: bit fields, tags, fill styles and shape records; edges are transformed into
// map pixels, clamped to the map, and curves are flattened by midpoint subdivision.
#include "vector/Vswf.h"

#include <algorithm>
#include <climits>

namespace korvane {

namespace {

// Bytes requested from the stream per refill; readByte refills only once every buffered byte has
// been used.
constexpr int32_t kBufferSize = 128;
// Pen x is clamped to at most this many map pixels. Edge x holds 13 bits in 1/16 pixel, so 8191 /
// 16 is just under 512.
constexpr int32_t kMapPixelLimit = 512;
// Shape coordinates are clamped to plus or minus 2^30. A product with a 32-bit matrix entry then
// stays below 2^61, so both terms of the transform in moveBy can be added in 64 bits.
constexpr int32_t kShapeLimit = 1 << 30;
// Deepest split of one curve; at this depth curveSteps emits the chord as a straight line.
constexpr int32_t kCurveDepth = 24;

// Sets `clamped` only to true and never resets it, so several calls can share one flag.
int32_t clampTo(int64_t v, int64_t low, int64_t high, bool& clamped) {
    if (v < low || v > high) clamped = true;
    return static_cast<int32_t>(std::clamp(v, low, high));
}

}  // namespace

// The style map starts non-empty, so mapStyle can index it before the first style list; readStyles
// replaces it.
Vswf::Vswf() : m_styleMap(allocInt(16)), m_buffer(allocByte(kBufferSize)) {}

// parse closes the stream and nulls it on success, so this only closes a stream left open.
Vswf::~Vswf() {
    if (m_stream) m_stream->close();
}

// Squared distance from P to its perpendicular foot on AB, with t the projection in fixed point,
// running from A towards B. Returns 0 when P is an endpoint, and INT32_MAX when AB is a single
// point or the foot lies outside [A, B). Example: A(0,0), B(4,0), P(2,1) gives t = (8 <<
// kFixedShift) / 16, half way. The foot is (2,0), so the result is 1.
int32_t Vswf::segmentDistance2(int32_t px, int32_t py, int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    if ((px == ax && py == ay) || (px == bx && py == by)) return 0;
    if (ax == bx && ay == by) return INT32_MAX;
    const int64_t dx = static_cast<int64_t>(bx) - ax;
    const int64_t dy = static_cast<int64_t>(by) - ay;
    const int64_t t = ((dy * (py - ay) + dx * (px - ax)) << kFixedShift) / (dy * dy + dx * dx);
    if (t < 0 || t >= kFixedOne) return INT32_MAX;
    const int64_t qx = ax + ((t * dx) >> kFixedShift) - px;
    const int64_t qy = ay + ((t * dy) >> kFixedShift) - py;
    return static_cast<int32_t>(std::min<int64_t>(qx * qx + qy * qy, INT32_MAX));
}

// Aligning first discards any bits left in a partly read byte. The result is -1 at end of stream.
int32_t Vswf::readUI8() {
    alignBits();
    return readByte();
}

// Reads n bits, most significant first, across byte boundaries. Example: byte 0xB4 read with n = 3
// gives 0b101 = 5 and leaves 5 bits. Past the end of the stream, missing bits read as zero and
// m_atEnd is set.
int32_t Vswf::readBits(int32_t n) {
    n = std::clamp(n, 0, 32);
    uint32_t result = 0;
    while (n > 0) {
        if (m_bitsLeft == 0) {
            m_bits = std::max(readByte(), 0);
            m_bitsLeft = 8;
        }
        const int32_t take = std::min(n, m_bitsLeft);
        const uint32_t chunk = (static_cast<uint32_t>(m_bits) >> (m_bitsLeft - take)) & ((1u << take) - 1);
        result = static_cast<uint32_t>((static_cast<uint64_t>(result) << take) | chunk);
        m_bitsLeft -= take;
        n -= take;
    }
    return static_cast<int32_t>(result);
}

// Packs the bytes as 0xAARRGGBB. Example: 12 34 56 gives 0x00123456. Only version 3 reads a fourth
// byte, which becomes alpha; the others leave alpha 0.
int32_t Vswf::readColour(int32_t version) {
    const int32_t r = readUI8() & 0xFF;
    const int32_t g = readUI8() & 0xFF;
    const int32_t b = readUI8() & 0xFF;
    const uint32_t a = version == 3 ? static_cast<uint32_t>(readUI8() & 0xFF) : 0;
    return static_cast<int32_t>((a << 24) | static_cast<uint32_t>(r << 16 | g << 8 | b));
}

// Little-endian. A missing byte counts as zero; m_atEnd records the short read.
int32_t Vswf::readUI32() {
    alignBits();
    uint32_t v = 0;
    for (int32_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(std::max(readByte(), 0)) << (8 * i);
    return static_cast<int32_t>(v);
}

// Reads and drops a matrix. Scale and rotation each start with a presence bit; each part present
// has a 5-bit width n and two n-bit values.
void Vswf::skipMatrix() {
    for (int32_t part = 0; part < 3; ++part) {
        // Scale and rotation are optional; the translation is always there.
        if (part < 2 && readBits(1) == 0) continue;
        const int32_t n = readBits(5);
        readBits(n);
        readBits(n);
    }
}

// A 5-bit field width, then four signed fields. Nothing realigns afterwards, so the next bit read
// continues in the same byte.
void Vswf::readRect() {
    const int32_t n = readBits(5);
    m_xMin = readSignedBits(n);
    m_xMax = readSignedBits(n);
    m_yMin = readSignedBits(n);
    m_yMax = readSignedBits(n);
}

// Sign-extends from bit n-1. Example: n = 4 and bits 1110 give -2. With n = 32 no extension is
// needed, and n = 0 gives 0.
int32_t Vswf::readSignedBits(int32_t n) {
    uint32_t v = static_cast<uint32_t>(readBits(n));
    if (n > 0 && n < 32 && (v >> (n - 1)) & 1) v |= ~((1u << n) - 1);
    return static_cast<int32_t>(v);
}

// Little-endian. The result is -1 if either byte is missing, which readTagHeader treats as the
// end.
int32_t Vswf::readUI16() {
    alignBits();
    const int32_t low = readByte();
    const int32_t high = readByte();
    return low < 0 || high < 0 ? -1 : low | high << 8;
}

// The 16-bit header holds the tag code in its upper 10 bits and the length in its lower 6. A
// length of 63 means a 32-bit length follows. Example: 0x00BF is code 2 with a long length.
// m_tagEnd is the byte count where the tag body ends.
int32_t Vswf::readTagHeader() {
    const int32_t v = readUI16();
    if (v < 0) return -1;
    int64_t length = v & 0x3F;
    if (length == 0x3F) {
        // Read as unsigned, so a length above 2^31 stays positive and the INT32_MAX cap applies.
        length = static_cast<uint32_t>(readUI32());
        if (m_atEnd) return -1;
    }
    m_tagEnd = static_cast<int32_t>(std::min<int64_t>(m_bytesRead + length, INT32_MAX));
    return v >> 6;
}

void Vswf::alignBits() {
    m_bits = 0;
    m_bitsLeft = 0;
}

// Draws from the old pen to the new one, after clamping, with the current left and right fills.
void Vswf::lineBy(int32_t dx, int32_t dy) {
    const int32_t x0 = m_penX;
    const int32_t y0 = m_penY;
    moveBy(dx, dy);
    m_target->addLine(x0, y0, m_penX, m_penY, m_fill0, m_fill1);
}

// The target is initialised before parsing because readHeader and moveBy read its size and
// readStyles adds to its style table. A failure is reported only when no stream opened or no
// target was given.
void Vswf::loadMap(Vpolyn* target, const char* name, int32_t width, int32_t rows, int32_t edgeCapacity,
                   int32_t styleCapacity, int32_t angle) {
    m_target = target;
    target->init(width, rows, edgeCapacity, styleCapacity);
    if (!parse(name, angle) && m_target) reportUnopened("Could not open ", name);
}

// Returns false only when nothing could be opened. A damaged file still returns true, and finish
// still runs, so edges read before the damage are kept.
bool Vswf::parse(const char* name, int32_t angle) {
    m_stream = openResource(name);
    if (!m_stream || !m_target) return false;
    m_bits = m_bitsLeft = m_bytesRead = m_bufferPos = m_bufferLen = 0;
    m_atEnd = m_damaged = m_clamped = false;
    m_tagEnd = INT32_MAX;
    if (readHeader(angle)) readTags(true);
    m_target->finish();
    m_stream->close();
    m_stream = nullptr;
    report(name);
    return true;
}

// Checks the "FWS" signature and a non-empty frame; the version byte and file length are ignored.
bool Vswf::readHeader(int32_t angle) {
    const int32_t f = readUI8();
    const int32_t w = readUI8();
    const int32_t s = readUI8();
    readUI8();
    readUI32();
    readRect();
    const int64_t frameWidth = static_cast<int64_t>(m_xMax) - m_xMin;
    const int64_t frameHeight = static_cast<int64_t>(m_yMax) - m_yMin;
    if (f != 'F' || w != 'W' || s != 'S' || m_atEnd || frameWidth <= 0 || frameHeight <= 0) {
        m_damaged = true;
        return false;
    }
    // Shape coordinates start half a frame to the left of and above the frame centre. The origin
    // is the map centre, so the frame is centred on the map. Scale g is fixed-point map pixels per
    // file unit, taken from the width alone and used on both axes. Example: width 256, frame width
    // 5120, angle 0: a shape x of +2560 from the start maps to 128 pixels right of centre.
    m_startX = m_shapeX = static_cast<int32_t>(-frameWidth >> 1);
    m_startY = m_shapeY = static_cast<int32_t>(-frameHeight >> 1);
    const int32_t width = std::clamp(m_target->getWidth(), 0, 0x10000);
    const int32_t rows = std::clamp(m_target->getHeight(), 0, 0x10000);
    m_originX = width * kFixedOne >> 1;
    m_originY = rows * kFixedOne >> 1;
    const int64_t g = (static_cast<int64_t>(width) * kFixedOne) / frameWidth;
    if (angle == 0) {
        m_xx = m_yy = static_cast<int32_t>(g);
        m_xy = m_yx = 0;
    } else {
        // x' = c·x - s·y and y' = s·x + c·y, with the scaled sine and cosine multiplied by g and
        // shifted back.
        const int64_t c = cosFixed(angle);
        const int64_t sn = sinFixed(angle);
        m_xx = m_yy = static_cast<int32_t>((c * g) >> kFixedShift);
        m_yx = static_cast<int32_t>((sn * g) >> kFixedShift);
        m_xy = static_cast<int32_t>((-(sn * g)) >> kFixedShift);
    }
    // Computes the pen from the start position, so the pen is valid before any shape.
    moveBy(0, 0);
    return true;
}

// The shape id is dropped, and its bounds overwrite m_xMin..m_yMax. Fills are reset to 0 for each
// shape. Records are read until the end record; running out of stream or past the tag end counts
// as damage.
void Vswf::readShape(int32_t version) {
    readUI16();
    readRect();
    m_shapeX = m_startX;
    m_shapeY = m_startY;
    moveBy(0, 0);
    m_fill0 = m_fill1 = 0;
    readStyles(version);
    m_fillBits = readBits(4);
    m_lineBits = readBits(4);
    while (!m_damaged && !readShapeRecord(version)) {
        if (m_atEnd || m_bytesRead > m_tagEnd) m_damaged = true;
    }
}

// Returns true only for the end record: a type bit of 0 with all five flags 0.
bool Vswf::readShapeRecord(int32_t version) {
    if (readBits(1) != 0) {
        readEdge();
        return false;
    }
    const int32_t flags = readBits(5);
    if (flags == 0) return true;
    readStyleChange(flags, version);
    return false;
}

// Bit 0 moves the pen to a point given from the shape start. Bits 1 and 2 set the left and right
// fills. Bit 3 reads a line style and drops it. Bit 4 brings a new style list and new field
// widths.
void Vswf::readStyleChange(int32_t flags, int32_t version) {
    if (flags & 1) {
        const int32_t n = readBits(5);
        const int32_t x = readSignedBits(n);
        const int32_t y = readSignedBits(n);
        m_shapeX = m_startX;
        m_shapeY = m_startY;
        moveBy(x, y);
    }
    if (flags & 2) m_fill0 = mapStyle(readBits(m_fillBits));
    if (flags & 4) m_fill1 = mapStyle(readBits(m_fillBits));
    if (flags & 8) readBits(m_lineBits);
    if (flags & 16) {
        readStyles(version);
        m_fillBits = readBits(4);
        m_lineBits = readBits(4);
    }
}

// Straight edge: a general flag gives both deltas, otherwise a vertical flag picks dy alone or dx
// alone. Curved edge: the control point, then the anchor, each a delta from the point before.
void Vswf::readEdge() {
    if (readBits(1) != 0) {
        const int32_t n = readBits(4) + 2;
        int32_t dx = 0;
        int32_t dy = 0;
        if (readBits(1) != 0) {
            dx = readSignedBits(n);
            dy = readSignedBits(n);
        } else if (readBits(1) != 0) {
            dy = readSignedBits(n);
        } else {
            dx = readSignedBits(n);
        }
        lineBy(dx, dy);
        return;
    }
    const int32_t n = readBits(4) + 2;
    const int32_t ax = m_penX;
    const int32_t ay = m_penY;
    moveByBits(n);
    const int32_t cx = m_penX;
    const int32_t cy = m_penY;
    moveByBits(n);
    curve(ax, ay, cx, cy, m_penX, m_penY);
}

// An index outside the current list gives style 0 and stops the shape as damaged.
int32_t Vswf::mapStyle(int32_t index) {
    if (index >= 0 && index < m_styleMap.length()) return m_styleMap[index];
    m_damaged = true;
    return 0;
}

// Only solid fills (type 0) become polygon styles; every other fill maps to style 0. A full style
// table also falls back to 0 and is counted as clamped.
void Vswf::readStyles(int32_t version) {
    int32_t count = readUI8();
    if (count == 255) count = readUI16();
    // Negative only when the extended count could not be read; the previous map is kept.
    if (count < 0) return;
    // Sized to this list, so that an index into an earlier, longer list counts as damage.
    m_styleMap = allocInt(count + 1);
    for (int32_t i = 1; i <= count && !m_atEnd && !m_damaged; ++i) {
        const int32_t type = readUI8();
        m_styleMap[i] = 0;
        if (type != 0) {
            skipFillStyle(type, version);
            continue;
        }
        const int32_t style = m_target->findOrAddStyle(readColour(version));
        if (style < 0) m_clamped = true;
        m_styleMap[i] = std::max(style, 0);
    }
    // Line styles are read only to skip them: a 16-bit width and a colour each.
    int32_t lines = readUI8();
    if (lines == 255) lines = readUI16();
    for (int32_t i = 0; i < lines && !m_atEnd; ++i) {
        readUI16();
        readColour(version);
    }
}

// Gradient fills carry a matrix and a list of stops, each a ratio byte and a colour. Bitmap fills
// carry a 16-bit id and a matrix. Any other type has a size this reader cannot skip, so it is
// damage.
void Vswf::skipFillStyle(int32_t type, int32_t version) {
    if (type == 0x10 || type == 0x12) {
        skipMatrix();
        const int32_t stops = readUI8();
        for (int32_t i = 0; i < stops && !m_atEnd; ++i) {
            readUI8();
            readColour(version);
        }
    } else if (type >= 0x40 && type <= 0x43) {
        readUI16();
        skipMatrix();
    } else {
        m_damaged = true;
    }
}

// Loops until the end tag (code 0) or an unreadable header. Shape tags 2, 22 and 32 are read as
// versions 1, 2 and 3. Every tag body, read or not, is then skipped up to its end.
void Vswf::readTags(bool header) {
    if (header) {
        readUI16();
        readUI16();
    }
    while (!m_damaged && !m_atEnd) {
        const int32_t code = readTagHeader();
        if (code <= 0) break;
        if (code == 2 || code == 22 || code == 32) readShape(code == 32 ? 3 : code == 22 ? 2 : 1);
        if (m_bytesRead > m_tagEnd) m_damaged = true;
        skipToTagEnd();
    }
}

void Vswf::skipToTagEnd() {
    while (!m_damaged && m_bytesRead < m_tagEnd) {
        if (readByte() < 0) m_damaged = true;
    }
}

void Vswf::curve(int32_t ax, int32_t ay, int32_t cx, int32_t cy, int32_t bx, int32_t by) {
    curveSteps(ax, ay, cx, cy, bx, by, 0);
}

// Flattens a quadratic curve. It stops when the chord spans at most one pixel row with the control
// point in an end row, for example rows 3, 4 and 3. Otherwise it splits at the midpoint until that
// midpoint, in whole pixels, lies on the chord or depth 24 is reached. segmentDistance2 returns
// INT32_MAX when the foot falls beyond the chord, which also forces a split.
void Vswf::curveSteps(int32_t ax, int32_t ay, int32_t cx, int32_t cy, int32_t bx, int32_t by, int32_t depth) {
    const int32_t ra = ay >> kFixedShift;
    const int32_t rb = by >> kFixedShift;
    const int32_t rc = cy >> kFixedShift;
    if (std::abs(ra - rb) <= 1 && (rc == ra || rc == rb)) {
        m_target->addLine(ax, ay, bx, by, m_fill0, m_fill1);
        return;
    }
    // The curve midpoint (a + 2c + b) / 4, taken as the mean of the two first-level midpoints.
    const int32_t mx = (((ax + cx) >> 1) + ((cx + bx) >> 1)) >> 1;
    const int32_t my = (((ay + cy) >> 1) + ((cy + by) >> 1)) >> 1;
    // The curve is split while its midpoint, in whole pixels, lies off the chord.
    const auto pixel = [](int32_t v) { return v >> kFixedShift; };
    if (depth < kCurveDepth &&
        segmentDistance2(pixel(mx), pixel(my), pixel(ax), pixel(ay), pixel(bx), pixel(by)) != 0) {
        curveSteps(ax, ay, (ax + cx) >> 1, (ay + cy) >> 1, mx, my, depth + 1);
        curveSteps(mx, my, (cx + bx) >> 1, (cy + by) >> 1, bx, by, depth + 1);
        return;
    }
    m_target->addLine(ax, ay, bx, by, m_fill0, m_fill1);
}

// Returns -1 at the end and sets m_atEnd. m_bytesRead counts only consumed bytes; tags compare it
// with m_tagEnd.
int32_t Vswf::readByte() {
    if (m_bufferPos == m_bufferLen) {
        const int32_t n = m_stream ? m_stream->read(m_buffer, 0, kBufferSize) : -1;
        m_bufferPos = 0;
        m_bufferLen = std::max(n, 0);
        if (n <= 0) {
            m_atEnd = true;
            return -1;
        }
    }
    ++m_bytesRead;
    return m_buffer[m_bufferPos++];
}

void Vswf::moveByBits(int32_t n) {
    const int32_t dx = readSignedBits(n);
    const int32_t dy = readSignedBits(n);
    moveBy(dx, dy);
}

// The pen is clamped to the map (and to the 512 pixels an edge can hold).
void Vswf::moveBy(int32_t dx, int32_t dy) {
    // Moves in file units, transforms to fixed-point map pixels, then clamps x to [0, min(width,
    // 512)] and y to [0, rows], both inclusive of the far edge. Any clamp sets m_clamped.
    bool outside = false;
    m_shapeX = clampTo(static_cast<int64_t>(m_shapeX) + dx, -kShapeLimit, kShapeLimit, outside);
    m_shapeY = clampTo(static_cast<int64_t>(m_shapeY) + dy, -kShapeLimit, kShapeLimit, outside);
    const int64_t x = static_cast<int64_t>(m_xx) * m_shapeX + static_cast<int64_t>(m_xy) * m_shapeY + m_originX;
    const int64_t y = static_cast<int64_t>(m_yx) * m_shapeX + static_cast<int64_t>(m_yy) * m_shapeY + m_originY;
    const int64_t width = std::min(m_target ? m_target->getWidth() : 0, kMapPixelLimit);
    const int64_t rows = m_target ? m_target->getHeight() : 0;
    m_penX = clampTo(x, 0, width << kFixedShift, outside);
    m_penY = clampTo(y, 0, rows << kFixedShift, outside);
    if (outside) m_clamped = true;
}

// Silent unless something was damaged or clamped; damage takes the message when both occurred.
void Vswf::report(const char* name) {
    if (!m_damaged && !m_clamped) return;
    reportResource(m_damaged ? "Damaged shape file, read up to the damage: "
                             : "Shapes beyond the map or its styles were clamped: ",
                   name);
}

}  // namespace korvane
