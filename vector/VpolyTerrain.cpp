// Heights of the terrain map: decoded from the style colours, rasterised row by row from the edge table,
// smoothed, and lowered by craters; plus the per-style extras and the slope shading of colours.
#include "vector/VpolyTerrain.h"

#include <algorithm>

#include "vector/MapQuery.h"

namespace korvane {

// The base call allocates the colour and texture tables and sets the style count to 1; the extras
// get the same capacity, which is what lets setStyleExtras bound both arrays by the length of
// m_styleExtraA alone.
void VpolyTerrain::initStyles(int32_t capacity) {
    Vpolyn::initStyles(capacity);
    m_styleExtraA = allocInt(capacity);
    m_styleExtraB = allocInt(capacity);
}

// The alpha byte is never read, since the loop stops below bit 24. For example, 0xFF305000 has a
// blue byte of 0 and a green byte of 0x50, so it gives 80; a colour whose three low bytes are all
// zero gives 0.
int32_t VpolyTerrain::styleHeight(int32_t style) const {
    if (style < 0 || style >= m_styleColour.length()) return 0;
    const int32_t colour = m_styleColour[style];
    for (int32_t shift = 0; shift < 24; shift += 8) {
        const int32_t channel = (colour >> shift) & 0xFF;
        if (channel != 0) return channel;
    }
    return 0;
}

// Each pass transposes, so the scratch grid holds the first pass's result turned on its side, and
// the second pass turns it back, smoothed along both axes. The packed cells are marked stale even
// when a pass wrote nothing.
void VpolyTerrain::smoothHeights(ByteArray heights, ByteArray scratch, int32_t) {
    smoothPass(scratch, heights, kHeightGrid, kHeightGrid, 0);
    smoothPass(heights, scratch, kHeightGrid, kHeightGrid, 0);
    heightsChanged();
}

// Each source row is smoothed with 1-2-1 and written as a destination column, so two passes smooth
// both directions and restore the orientation.
void VpolyTerrain::smoothPass(ByteArray dst, ByteArray src, int32_t rowLength, int32_t rowCount, int32_t) {
    // A row needs at least two entries, because both end formulas read a neighbour.
    if (rowLength < 2 || rowCount < 1) return;
    // Both grids must hold every row; the product is taken in 64 bits so that it cannot overflow.
    if (static_cast<int64_t>(rowLength) * rowCount > std::min(dst.length(), src.length())) return;
    const uint8_t* in = src.data();
    uint8_t* out = dst.data();
    for (int32_t r = 0; r < rowCount; ++r) {
        const uint8_t* s = in + r * rowLength;
        // The ends weight themselves 3 to 1 rather than wrapping round. For example, s[0] = 100
        // and s[1] = 40 give (300 + 40) >> 2 = 85.
        out[r] = static_cast<uint8_t>((3 * s[0] + s[1]) >> 2);
        for (int32_t c = 1; c < rowLength - 1; ++c)
            out[c * rowCount + r] = static_cast<uint8_t>((s[c - 1] + 2 * s[c] + s[c + 1]) >> 2);
        out[(rowLength - 1) * rowCount + r] = static_cast<uint8_t>((s[rowLength - 2] + 3 * s[rowLength - 1]) >> 2);
    }
}

int32_t VpolyTerrain::textureAt(int32_t x, int32_t y) {
    if (m_styleTexture.empty()) return 0;
    return m_styleTexture[styleAtCached(this, x, y)];
}

// Height row k sweeps the edges of map rows 2k and 2k + 1 as one list; an edge's column is its x in
// whole map pixels, halved.
void VpolyTerrain::rasterHeightRow(int32_t k) {
    // Row k gets 256 bytes. It starts with style 0's height, which is the ground left of the first
    // edge.
    uint8_t* cells = m_heights.data() + k * kHeightGrid;
    int32_t value = styleHeight(0);
    int32_t fill = 0;
    for (int32_t half = 0; half < 2; ++half) {
        const int32_t row = (2 * k + half) & (m_height - 1);
        for (int32_t e = m_rowStart[row]; e < m_rowStart[row + 1]; ++e) {
            const int32_t entry = m_edges[e];
            const int32_t column = (entry >> 5) & 0xFF;
            // Only a column beyond `fill` writes cells. An edge of map row 2k + 1 at or left of
            // what row 2k already filled only changes `value`, and `value` carries over from row
            // 2k rather than restarting at style 0.
            if (column > fill) {
                std::fill(cells + fill, cells + column, static_cast<uint8_t>(value));
                fill = column;
            }
            value = styleHeight(edgeStyle(entry));
        }
    }
    // The tail takes the last edge's height, so every byte of the row is written.
    std::fill(cells + fill, cells + kHeightGrid, static_cast<uint8_t>(value));
}

void VpolyTerrain::buildHeights() {
    // The grid is allocated even when there is no edge table to fill it, so heightCells can still
    // find it.
    if (m_heights.empty()) m_heights = allocByte(kHeightGrid * kHeightGrid);
    if (m_rowStart.empty() || m_height <= 0) return;
    for (int32_t k = 0; k < kHeightGrid; ++k) rasterHeightRow(k);
    // The base height is read from the unsmoothed corner cell, in the same scale as PackedCell
    // corners shifted by 12.
    m_baseHeight = m_heights[0] * 4096;
    heightsChanged();
    ByteArray scratch = allocByte(kHeightGrid * kHeightGrid);
    // Two calls make four passes, so each axis is smoothed twice.
    smoothHeights(m_heights, scratch, 0);
    smoothHeights(m_heights, scratch, 0);
    deleteByte(scratch);
}

bool VpolyTerrain::carveCrater(int32_t x, int32_t depth, int32_t y, int32_t radius) {
    if (m_heights.empty()) return false;
    // Both r2 and d2 are shifted by the same amount, so `d2 > r2` still means "farther than
    // radius".
    const int64_t r2 = (static_cast<int64_t>(radius) * radius) >> kFixedShift;
    // The bounds are clamped to the grid and do not wrap. i1 and j1 round up, so grid points on
    // the far edge of the crater are included.
    const int32_t i0 = static_cast<int32_t>(std::max<int64_t>((static_cast<int64_t>(y) - radius) >> 16, 0));
    const int32_t i1 = static_cast<int32_t>(std::min<int64_t>((static_cast<int64_t>(y) + radius + 0xFFFF) >> 16, 256));
    const int32_t j0 = static_cast<int32_t>(std::max<int64_t>((static_cast<int64_t>(x) - radius) >> 16, 0));
    const int32_t j1 = static_cast<int32_t>(std::min<int64_t>((static_cast<int64_t>(x) + radius + 0xFFFF) >> 16, 256));
    bool changed = false;
    for (int32_t i = i0; i < i1; ++i) {
        const int64_t dy = (static_cast<int64_t>(i) << 16) - y;
        for (int32_t j = j0; j < j1; ++j) {
            const int64_t dx = (static_cast<int64_t>(j) << 16) - x;
            const int64_t d2 = ((dx * dx) >> kFixedShift) + ((dy * dy) >> kFixedShift);
            if (d2 > r2) continue;
            const int64_t below = static_cast<int64_t>(depth) - sqrt15(r2 - d2);
            // Dividing by 4096 matches the `corner << 12` scale. For example, below = 0x30000
            // gives a height byte of 48.
            const int64_t v = below < 0 ? 0 : below >> 12;
            uint8_t& cell = m_heights[i * kHeightGrid + j];
            // A cell is only ever lowered, so overlapping craters keep the deepest one.
            if (v < cell) {
                cell = static_cast<uint8_t>(v);
                changed = true;
            }
        }
    }
    if (changed) heightsChanged(i0, i1, j0, j1);
    return changed;
}

const PackedCell* VpolyTerrain::heightCells() {
    // The result is null until the full 256 x 256 grid exists.
    if (m_heights.length() < kHeightGrid * kHeightGrid) return nullptr;
    if (m_cells.empty()) m_cells = Array<PackedCell>::create(kHeightGrid * kHeightGrid);
    if (m_cellsStale) {
        for (int32_t index = 0; index < kHeightGrid * kHeightGrid; ++index)
            m_cells[index] = PackedCell::of(m_heights.data(), index);
        m_cellsStale = false;
    }
    return m_cells.data();
}

void VpolyTerrain::heightsChanged(int32_t row0, int32_t row1, int32_t col0, int32_t col1) {
    // A stale or absent cell array is rebuilt in full by heightCells, so there is nothing to patch
    // here.
    if (m_cellsStale || m_cells.empty() || m_heights.length() < kHeightGrid * kHeightGrid) return;
    // A cell reads its own grid point and those right of and below it, so the cells above and left of
    // the changed points change too.
    for (int32_t row = row0 - 1; row < row1; ++row) {
        for (int32_t col = col0 - 1; col < col1; ++col) {
            // The masks wrap row0 - 1 and col0 - 1 from -1 to 255, matching the wrap in
            // PackedCell::of.
            const int32_t index = ((row & 0xFF) << 8) | (col & 0xFF);
            m_cells[index] = PackedCell::of(m_heights.data(), index);
        }
    }
}

void VpolyTerrain::setStyleExtras(int32_t style, int32_t a, int32_t b) {
    // Both extras arrays share one capacity because initStyles allocates them together.
    if (style < 0 || style >= m_styleExtraA.length()) return;
    m_styleExtraA[style] = a;
    m_styleExtraB[style] = b;
}

int32_t VpolyTerrain::shade(int32_t colour, int32_t slope) { return shadeBySlope(colour, slope); }

}  // namespace korvane
