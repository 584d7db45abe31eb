// Scan conversion of outline segments into the per-row edge table with one moving gap of free entries.
#include "vector/Vpolyn.h"

#include <algorithm>
#include <cstring>

#include "vector/MapQuery.h"

namespace korvane {

void Vpolyn::setSize(int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
    // Map sizes are in fixed point. styleAt masks coordinates with m_mapWidth - 1 and m_mapHeight
    // - 1 to wrap them.
    m_mapWidth = width << kFixedShift;
    m_mapHeight = height << kFixedShift;
}

// The search covers style 0 onward, so a colour that is already present returns its index and adds
// nothing. When the table is full, the result is -1.
int32_t Vpolyn::findOrAddStyle(int32_t colour) {
    for (int32_t i = 0; i < m_styleCount; ++i) {
        if (m_styleColour[i] == colour) return i;
    }
    if (m_styleCount >= m_styleColour.length() || m_styleCount > kStyleMax) return -1;
    m_styleColour[m_styleCount] = colour;
    return m_styleCount++;
}

int32_t Vpolyn::rowEnd(int32_t row) const {
    const int32_t end = m_rowStart[row + 1];
    // The free gap sits at the end of row m_gapRow - 1. For example, with a next start of 40 and a
    // gap of 8, that row's entries end at 32.
    return m_gapRow == row + 1 ? end - m_gapSize : end;
}

// Called with an empty gap: the array grows and the new room becomes the gap at the end of `row`.
void Vpolyn::growGap(int32_t row) {
    const int32_t rows = m_height;
    // Entries from `split` onward move up by kEdgeGrowth. Every later start, including row + 1's,
    // moves with them, so the new room ends up inside `row`.
    const int32_t split = m_rowStart[row + 1];
    IntArray grown = allocInt(m_edgeCapacity + kEdgeGrowth);
    if (split > 0) std::memcpy(grown.data(), m_edges.data(), sizeof(int32_t) * split);
    if (m_edgeCapacity > split)
        std::memcpy(grown.data() + split + kEdgeGrowth, m_edges.data() + split,
                    sizeof(int32_t) * (m_edgeCapacity - split));
    for (int32_t r = row + 1; r <= rows; ++r) m_rowStart[r] += kEdgeGrowth;
    deleteInt(m_edges);
    m_edges = grown;
    m_edgeCapacity += kEdgeGrowth;
    m_gapRow = row + 1;
    m_gapSize = kEdgeGrowth;
}

// The gap always lies just before m_rowStart[m_gapRow]. Moving it means shifting the rows between
// the old place and the new one across it. For example, gapRow 5 with a gap of 4 and a target of
// row 2 moves rows 3 and 4 right by 4 and adds 4 to their starts.
void Vpolyn::moveGapTo(int32_t row) {
    int32_t* edges = m_edges.data();
    if (m_gapRow > row + 1) {
        const int32_t from = m_rowStart[row + 1];
        const int32_t count = m_rowStart[m_gapRow] - m_gapSize - from;
        std::memmove(edges + from + m_gapSize, edges + from, sizeof(int32_t) * count);
        for (int32_t r = row + 1; r < m_gapRow; ++r) m_rowStart[r] += m_gapSize;
    } else if (m_gapRow < row + 1) {
        const int32_t from = m_rowStart[m_gapRow];
        const int32_t count = m_rowStart[row + 1] - from;
        std::memmove(edges + from - m_gapSize, edges + from, sizeof(int32_t) * count);
        for (int32_t r = m_gapRow; r <= row; ++r) m_rowStart[r] -= m_gapSize;
    }
    m_gapRow = row + 1;
}

void Vpolyn::addEdge(int32_t x, int32_t row, int32_t xNext, int32_t left, int32_t right, bool first) {
    // A finished table (gap row past the last row) is frozen.
    if (row < 0 || row >= m_height || m_rowStart.empty() || m_gapRow > m_height) return;
    // dx and x are clamped to fit their bit fields. A style that is out of range is stored as 0.
    const int32_t dx = std::clamp(xNext - x, kEdgeDxMin, kEdgeDxMax);
    x = std::clamp(x, 0, kEdgeXMax);
    if (right < 0 || right > kStyleMax || right >= m_styleColour.length()) right = 0;
    // After this step the row's end has at least one free entry to insert into.
    if (m_gapSize == 0) {
        growGap(row);
    } else {
        moveGapTo(row);
    }
    const int32_t start = m_rowStart[row];
    const int32_t end = rowEnd(row);
    int32_t* edges = m_edges.data();
    int32_t at = start;
    // The insertion keeps the row sorted by x. On equal x, a segment's top edge goes before equal
    // edges with a larger dx, while other edges go after every equal one.
    while (at < end) {
        const int32_t ex = edgeX(edges[at]);
        if (ex > x || (first && ex == x && edgeDx(edges[at]) > dx)) break;
        ++at;
    }
    std::memmove(edges + at + 1, edges + at, sizeof(int32_t) * (end - at));
    // The packing puts x in the low bits, the style at bit 13 and dx at bit 19. For example, x =
    // 100, style 3 and dx 2 give 100 + 24576 + 1048576 = 1073252.
    edges[at] = static_cast<int32_t>(static_cast<uint32_t>(x) | (static_cast<uint32_t>(right) << 13) |
                                     (static_cast<uint32_t>(dx) << 19));
    m_gapSize -= 1;
}

int32_t Vpolyn::finish() {
    // The signature changes even when there is no table.
    m_signature += 1;
    const int32_t rows = m_height;
    if (m_rowStart.empty()) return 0;
    // The gap goes behind the last row, so every row ends where the next begins.
    if (m_gapSize > 0 && m_gapRow <= rows) {
        const int32_t from = m_rowStart[m_gapRow];
        const int32_t count = m_rowStart[rows] - from;
        int32_t* edges = m_edges.data();
        std::memmove(edges + from - m_gapSize, edges + from, sizeof(int32_t) * count);
        for (int32_t r = m_gapRow; r <= rows; ++r) m_rowStart[r] -= m_gapSize;
        // The freed tail is zeroed.
        std::memset(edges + m_rowStart[rows], 0, sizeof(int32_t) * m_gapSize);
    }
    m_gapRow = rows + 1;
    // The cursors restart at each row's first edge, and each row's order flag is recomputed for
    // KeptSpans.
    for (int32_t r = 0; r < rows; ++r) m_rowCursor[r] = m_rowStart[r];
    if (m_orderedRows.length() != rows) m_orderedRows = allocByte(rows);
    for (int32_t r = 0; r < rows; ++r)
        m_orderedRows[r] = edgesKeepOrder(m_edges.data() + m_rowStart[r], m_rowStart[r + 1] - m_rowStart[r]) ? 1 : 0;
    // The result is the number of entries in use: the gap stays counted as free behind the last
    // row.
    return m_edgeCapacity - m_gapSize;
}

int32_t Vpolyn::colourAt(int32_t x, int32_t y) {
    if (m_styleColour.empty()) return 0;
    return m_styleColour[styleAtCached(this, x, y)];
}

void Vpolyn::init(int32_t width, int32_t rows, int32_t edgeCapacity, int32_t styleCapacity) {
    // initStyles is virtual, so a terrain map also allocates its extras here.
    initStyles(styleCapacity);
    setSize(width, rows);
    rows = std::max(rows, 0);
    // With the same row count, the old arrays are kept: the edge capacity argument is then ignored
    // and the row cursors are left until finish.
    if (m_rowStart.length() == rows + 1) {
        for (int32_t r = 0; r <= rows; ++r) m_rowStart[r] = 0;
    } else {
        m_rowStart = allocInt(rows + 1);
        m_rowCursor = allocInt(rows + 1);
        m_edges = allocInt(std::max(edgeCapacity, 0));
        m_edgeCapacity = m_edges.length();
    }
    // The whole edge array starts as one gap at the end of the last row, so every row is empty.
    m_rowStart[rows] = m_edgeCapacity;
    m_gapRow = rows;
    m_gapSize = m_edgeCapacity;
    m_spanRow = -1;
    // Dropping the order flags makes KeptSpans::reset treat the map as unusable until finish runs.
    m_orderedRows = ByteArray();
}

void Vpolyn::addLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t style0, int32_t style1) {
    const int32_t r0 = y0 >> kFixedShift;
    const int32_t r1 = y1 >> kFixedShift;
    // A segment within one row crosses no row and adds no edge.
    if (r0 == r1) return;
    // The stored style is the fill on the +x side whichever way the segment runs.
    const bool down = r0 < r1;
    const int32_t stored = down ? style0 : style1;
    const int32_t other = down ? style1 : style0;
    const int32_t top = down ? r0 : r1;
    const int32_t bottom = down ? r1 : r0;
    // Shifting right by 11 turns 17.15 coordinates into sixteenths of a pixel, the unit edges are
    // stored in.
    const int32_t xs = (down ? x0 : x1) >> 11;
    const int32_t xe = (down ? x1 : x0) >> 11;
    // The slope is the step per row, kept in fixed point. For example, xs = 0, xe = 64 over 4 rows
    // gives edges starting at 0, 16, 32 and 48, each with dx 16.
    int64_t slope = static_cast<int64_t>(xe - xs) << kFixedShift;
    if (bottom - top > 1) slope /= bottom - top;
    int64_t x = static_cast<int64_t>(xs) << kFixedShift;
    for (int32_t row = top; row < bottom; ++row) {
        const int64_t next = x + slope;
        // Rows outside the map add nothing, but x still advances, so the rows inside stay on the
        // line.
        if (row >= 0 && row < m_height)
            addEdge(static_cast<int32_t>(x >> kFixedShift), row, static_cast<int32_t>(next >> kFixedShift), other,
                    stored, row == top);
        x = next;
    }
}

void Vpolyn::setStyleColour(int32_t style, int32_t value) {
    if (style >= 0 && style < m_styleColour.length()) m_styleColour[style] = value;
}

void Vpolyn::initStyles(int32_t capacity) {
    m_styleColour = allocInt(capacity);
    m_styleTexture = allocInt(capacity);
    m_styleCount = 1;
}

void Vpolyn::setStyleTexture(int32_t style, Vilib* library, int32_t index) {
    // The library is shared by every style and is set even when the style index is out of range.
    m_textures = library;
    if (style >= 0 && style < m_styleTexture.length()) m_styleTexture[style] = index;
}

}  // namespace korvane
