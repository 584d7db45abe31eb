// The terrain view's camera operations and terrain queries: heading, position on the ground, craters.
#include "engine3d/Vterrain.h"

#include <algorithm>

#include "runtime/Lanes.h"
#include "vector/MapQuery.h"

namespace korvane {

namespace {

// Pixels of padding after each row (or column) of the own image: a cache line.
constexpr int32_t kImagePadding = 16;
// This is the upper bound that renderIfDue puts on the host's render scale.
constexpr int32_t kMaxRenderScale = 3;

int32_t product(int32_t a, int32_t b) { return mulFixed(a, b); }

}  // namespace

// With an own image, the landscape is rendered into the image when due and then copied to the
// frame. Without one, it is cast straight into the frame, clipped to the frame's width and rows.
// Pictures go over it in either case.
void Vterrain::draw(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b) {
    if (!m_pixels.empty()) {
        renderIfDue(l, t, r, b);
        copyImage(pixels, stride, rows, l, t, r, b);
    } else {
        renderTerrain(pixels, stride, rows, l, t, std::min(r, stride), std::min(b, rows));
    }
    drawSprites(pixels, stride, rows, l, t, r, b);
}

void Vterrain::renderIfDue(int32_t l, int32_t t, int32_t r, int32_t b) {
    if (m_pixels.empty()) return;
    // prepareImage gives true only when a new scale or layout has lost the kept sky, and that
    // forces a full rendering.
    if (prepareImage(std::clamp(host().renderScale(), 1, kMaxRenderScale))) m_render = 1;
    // A scale still at 0 means no image has been laid out yet, for instance when the first size
    // was too large.
    if (m_imageScale == 0) return;
    // Only a rectangle that meets the view starts a rendering. The whole image is then rendered
    // and the request is cleared.
    if (m_render && std::max(l, m_left) < std::min(r, m_left + m_width) &&
        std::max(t, m_top) < std::min(b, m_top + m_height)) {
        renderInto(imagePicture(), 0, 0, m_imageWidth, m_imageHeight);
        m_render = 0;
    }
}

void Vterrain::setImageLayout(ImageLayout layout) { m_layout = layout; }

Vterrain::Picture Vterrain::imagePicture() const {
    return Picture{ownImage(), m_imageRowStep, m_imageColumnStep, m_imageWidth >> 1, m_imageScale, true};
}

bool Vterrain::prepareImage(int32_t scale) {
    // The image size rounds up: for example, a view 321 pixels wide at scale 2 gives 161 image
    // columns.
    const int32_t width = (m_width + scale - 1) / scale, height = (m_height + scale - 1) / scale;
    const bool columns = m_layout == ImageLayout::kColumns;
    const int32_t rowStep = columns ? 1 : width + (m_layout == ImageLayout::kPaddedRows ? kImagePadding : 0);
    const int32_t columnStep = columns ? height + kImagePadding : 1;
    // The size is computed in 64 bits, so an oversized image is refused with false before anything
    // changes.
    const int64_t size = columns ? int64_t{columnStep} * width : int64_t{rowStep} * height;
    if (size > INT32_MAX) return false;
    const bool resized = width != m_imageWidth || height != m_imageHeight;
    const bool relaid = scale != m_imageScale || m_layout != m_imageLayout;
    if (!resized && !relaid && m_pixels.length() == size) return false;
    if (m_pixels.length() != size) {  // a smaller scale keeps no more than it needs
        deleteInt(m_pixels);
        m_pixels = allocInt(static_cast<int32_t>(size));
    }
    // A new size comes with a new image and leaves the kept column tops as they were, as it always has;
    // another scale or layout has lost the kept sky, which is then drawn again whole.
    const bool lostSky = relaid && m_imageScale != 0;
    if (lostSky && !m_columnTop.empty()) std::fill_n(m_columnTop.data(), m_columnTop.length(), 0);
    m_imageWidth = width, m_imageHeight = height, m_imageRowStep = rowStep, m_imageColumnStep = columnStep;
    m_imageScale = scale;
    m_imageLayout = m_layout;
    return lostSky;
}

// The own image into the pixels, scaled up crisply: each of its pixels fills a square of `scale` pixels.
void Vterrain::copyImage(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r,
                         int32_t b) const {
    // Clips to the request, to the frame and to the view's own rectangle.
    l = std::max({l, 0, m_left});
    t = std::max({t, 0, m_top});
    r = std::min({r, stride, m_left + m_width});
    b = std::min({b, rows, m_top + m_height});
    if (pixels == nullptr || l >= r || t >= b || m_imageScale == 0) return;
    const Picture image = imagePicture();
    if (image.scale == 1 && image.columnStep == 1) {
        copyPixelRows(image.pixels + int64_t{t - m_top} * image.rowStep + (l - m_left), image.rowStep,
                      pixels + int64_t{t} * stride + l, stride, r - l, b - t);
        return;
    }
    if (image.scale == 1) {
        // Columns to rows a band of rows at a time: each column's part of the band is one cache line.
        constexpr int32_t kBand = 16;
        for (int32_t y0 = t; y0 < b; y0 += kBand) {
            const int32_t rowsInBand = std::min(b - y0, kBand);
            for (int32_t x = l; x < r; ++x) {
                const uint32_t* from = image.pixels + int64_t{x - m_left} * image.columnStep + (y0 - m_top);
                uint32_t* to = pixels + int64_t{y0} * stride + x;
                for (int32_t y = 0; y < rowsInBand; ++y, to += stride) *to = from[y];
            }
        }
        return;
    }
    int32_t lastRow = -1;
    for (int32_t y = t; y < b; ++y) {
        uint32_t* const to = pixels + int64_t{y} * stride;
        // Frame rows map to image rows by integer division. At scale 3, rows 0 to 2 below the top
        // all show image row 0, so only the first is built and the other two copy the row above.
        const int32_t row = (y - m_top) / image.scale;
        if (row == lastRow) {  // the row above shows the same image row
            copyPixels(to - stride + l, to + l, r - l);
            continue;
        }
        lastRow = row;
        const uint32_t* const from = image.pixels + int64_t{row} * image.rowStep;
        // Column and phase step along with the pixels instead of dividing for each pixel. With l 7
        // pixels right of the view at scale 3, it starts at column 2, phase 1, and reaches column
        // 3 after two pixels.
        int32_t column = (l - m_left) / image.scale, phase = (l - m_left) % image.scale;
        for (int32_t x = l; x < r; ++x) {
            to[x] = from[int64_t{column} * image.columnStep];
            if (++phase == image.scale) phase = 0, ++column;
        }
    }
}

int32_t Vterrain::getHeading() { return m_angleY; }

int32_t Vterrain::heightAt(int32_t x, int32_t z) { return m_map ? mapHeightAt(m_map, x, z) : 0; }

int32_t Vterrain::faceTowards(int32_t x, int32_t z) {
    // Takes the heading from the x offset and the reversed z offset, and stores its cosine and
    // sine for moveForward and the rotations.
    const int32_t heading = arcTan2(x - m_x3, m_z3 - z);
    m_angleY = heading;
    m_cos = cosFixed(heading);
    m_sin = sinFixed(heading);
    return heading;
}

int32_t Vterrain::editMap(int32_t x, int32_t depth, int32_t z, int32_t radius) {
    // Gives 1 only when the map reports a carved crater, and only then marks the image for
    // rendering.
    const int32_t changed = m_map && m_map->carveCrater(x, depth, z, radius) ? 1 : 0;
    if (changed) m_render = 1;
    return changed;
}

void Vterrain::dent(int32_t x, int32_t z, int32_t amount) {
    if (!m_map || m_map->m_heights.empty()) return;
    // Positions are 16.16: their integer parts pick the height cell, and a point outside 0..255 on
    // either axis leaves the map as it is.
    const int32_t i = x >> 16, j = z >> 16;
    if (i < 0 || i > 255 || j < 0 || j > 255) return;
    uint8_t& cell = m_map->m_heights[j * kHeightGrid + i];
    const int32_t a = amount >> 12;
    cell = static_cast<uint8_t>(std::min(static_cast<int8_t>(cell) + a, a));
    m_map->heightsChanged(j, j + 1, i, i + 1);
    m_render = 1;
}

void Vterrain::moveForward(int32_t d) {
    // Steps along the heading in the convention of faceTowards: x grows with the sine and z
    // shrinks with the cosine.
    setPosition3(m_x3 + product(d, m_sin), m_y3, m_z3 - product(d, m_cos));
}

void Vterrain::renderIfNeeded() {
    // Renders the whole view rectangle, but only when a rendering has been requested.
    if (!m_render || m_pixels.empty()) return;
    renderIfDue(m_left, m_top, m_left + m_width, m_top + m_height);
}

// Rotates (a, b) by the heading; rotatedZ gives the other component.
int32_t Vterrain::rotatedX(int32_t a, int32_t b) { return product(m_cos, a) - product(m_sin, b); }

int32_t Vterrain::rotatedZ(int32_t a, int32_t b) { return product(m_sin, a) + product(m_cos, b); }

void Vterrain::setHeading(int32_t angle) {
    // An angle that turnAngle maps to the current heading keeps the stored cosine and sine.
    if (turnAngle(angle) == m_angleY) return;
    m_angleY = turnAngle(angle);
    m_cos = cosFixed(m_angleY);
    m_sin = sinFixed(m_angleY);
}

void Vterrain::setHeightAboveGround(int32_t h) {
    // Puts the camera h above the ground under its current x and z; without a map, the position
    // stays as it is.
    if (m_map) setPosition3(m_x3, h + mapHeightAt(m_map, m_x3, m_z3), m_z3);
}

void Vterrain::setHorizonRow(int32_t row) { m_horizonRow = row; }

int32_t Vterrain::keepAboveGround() {
    const int32_t g = heightAt(m_x3, m_z3);
    // Only lifts the camera: one already above the ground keeps its height.
    if (m_y3 < g) m_y3 = g;
    return g;
}

void Vterrain::setPosition3OnGround(int32_t x, int32_t y, int32_t z) {
    setPosition3(x, y + heightAt(x, z), z);
}

}  // namespace korvane
