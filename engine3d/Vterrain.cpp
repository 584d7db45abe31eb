// The terrain view's camera operations and terrain queries: heading, position on the ground, craters.
#include "engine3d/Vterrain.h"

#include <algorithm>

#include "vector/MapQuery.h"

namespace korvane {

namespace {

int32_t product(int32_t a, int32_t b) { return mulFixed(a, b); }

}  // namespace

void Vterrain::draw(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b) {
    if (!m_pixels.empty()) {
        // The first draw that reaches the image renders all of it: a wipe's strips then only copy, and
        // the caster's lanes take whole rows of columns rather than each strip's few.
        if (m_render && std::max(l, m_left) < std::min(r, m_left + m_width) &&
            std::max(t, m_top) < std::min(b, m_top + m_height)) {
            renderTerrain(ownImage(), m_width, m_height, 0, 0, m_width, m_height);
            m_render = 0;
        }
        Viewport::draw(pixels, stride, rows, l, t, r, b);
    } else {
        renderTerrain(pixels, stride, rows, l, t, std::min(r, stride), std::min(b, rows));
    }
    drawSprites(pixels, stride, rows, l, t, r, b);
}

int32_t Vterrain::getHeading() { return m_angleY; }

int32_t Vterrain::heightAt(int32_t x, int32_t z) { return m_map ? mapHeightAt(m_map, x, z) : 0; }

int32_t Vterrain::faceTowards(int32_t x, int32_t z) {
    const int32_t heading = arcTan2(x - m_x3, m_z3 - z);
    m_angleY = heading;
    m_cos = cosFixed(heading);
    m_sin = sinFixed(heading);
    return heading;
}

int32_t Vterrain::editMap(int32_t x, int32_t depth, int32_t z, int32_t radius) {
    const int32_t changed = m_map && m_map->carveCrater(x, depth, z, radius) ? 1 : 0;
    if (changed) m_render = 1;
    return changed;
}

void Vterrain::dent(int32_t x, int32_t z, int32_t amount) {
    if (!m_map || m_map->m_heights.empty()) return;
    const int32_t i = x >> 16, j = z >> 16;
    if (i < 0 || i > 255 || j < 0 || j > 255) return;
    uint8_t& cell = m_map->m_heights[j * kHeightGrid + i];
    const int32_t a = amount >> 12;
    cell = static_cast<uint8_t>(std::min(static_cast<int8_t>(cell) + a, a));
    m_map->heightsChanged(j, j + 1, i, i + 1);
    m_render = 1;
}

void Vterrain::moveForward(int32_t d) {
    setPosition3(m_x3 + product(d, m_sin), m_y3, m_z3 - product(d, m_cos));
}

void Vterrain::renderIfNeeded() {
    if (!m_render || m_pixels.empty()) return;
    m_render = 0;
    renderTerrain(ownImage(), m_width, m_height, 0, 0, m_width, m_height);
}

int32_t Vterrain::rotatedX(int32_t a, int32_t b) { return product(m_cos, a) - product(m_sin, b); }

int32_t Vterrain::rotatedZ(int32_t a, int32_t b) { return product(m_sin, a) + product(m_cos, b); }

void Vterrain::setHeading(int32_t angle) {
    if (turnAngle(angle) == m_angleY) return;
    m_angleY = turnAngle(angle);
    m_cos = cosFixed(m_angleY);
    m_sin = sinFixed(m_angleY);
}

void Vterrain::setHeightAboveGround(int32_t h) {
    if (m_map) setPosition3(m_x3, h + mapHeightAt(m_map, m_x3, m_z3), m_z3);
}

void Vterrain::setHorizonRow(int32_t row) { m_horizonRow = row; }

int32_t Vterrain::keepAboveGround() {
    const int32_t g = heightAt(m_x3, m_z3);
    if (m_y3 < g) m_y3 = g;
    return g;
}

void Vterrain::setPosition3OnGround(int32_t x, int32_t y, int32_t z) {
    setPosition3(x, y + heightAt(x, z), z);
}

}  // namespace korvane
