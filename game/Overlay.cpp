/*
 * Copies the top byte of each 32-bit pixel in the clipped rectangle before a draw and writes those
 * bytes back afterwards, so only the low 24 bits keep what was drawn. restore must follow save on
 * the same buffer and stride.
 */
#include "game/Overlay.h"

#include <algorithm>

namespace korvane {

void DepthKeeper::save(const uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r,
                       int32_t b) {
    m_l = std::max(l, 0);
    m_t = std::max(t, 0);
    m_r = std::min(r, stride);
    m_b = std::min(b, rows);
    // A null buffer, or a rectangle clipped to nothing, sets m_r to m_l, and restore then does
    // nothing.
    if (pixels == nullptr || m_l >= m_r || m_t >= m_b) {
        m_r = m_l;
        return;
    }
    m_depths.resize(static_cast<size_t>(m_r - m_l) * static_cast<size_t>(m_b - m_t));
    size_t i = 0;
    for (int32_t y = m_t; y < m_b; ++y) {
        const uint32_t* row = pixels + static_cast<int64_t>(y) * stride;
        for (int32_t x = m_l; x < m_r; ++x) m_depths[i++] = static_cast<uint8_t>(row[x] >> 24);
    }
}

void DepthKeeper::restore(uint32_t* pixels, int32_t stride) const {
    if (pixels == nullptr || m_l >= m_r) return;
    size_t i = 0;
    for (int32_t y = m_t; y < m_b; ++y) {
        uint32_t* row = pixels + static_cast<int64_t>(y) * stride;
        // Keeps the colour just drawn and puts the saved byte back on top.
        for (int32_t x = m_l; x < m_r; ++x) row[x] = (row[x] & 0xFFFFFF) | (static_cast<uint32_t>(m_depths[i++]) << 24);
    }
}

}  // namespace korvane
