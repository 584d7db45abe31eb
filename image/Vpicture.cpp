// Drawing a decoded picture into a viewport's pixel buffer: plain copy, scaling, alpha and the depth test.
#include "image/Vpicture.h"

#include <cstring>

namespace korvane {

namespace {

uint32_t channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

uint32_t saturate(uint32_t v) { return v > 255 ? 255 : v; }

// Each 9-bit sum held in a lane of its own, cut to 255 where it passed: bit 8 of a lane says it did.
uint32_t saturateRedBlue(uint32_t sums) { return (sums | (((sums >> 8) & 0x10001) * 0xFF)) & 0xFF00FF; }
uint32_t saturateGreen(uint32_t sum) { return (sum | (((sum >> 16) & 1) * 0xFF00)) & 0xFF00; }

// A picture pixel at level < 15 over d: its premultiplied colour plus d's share (16 - level) / 16, each
// channel cut to 255. A share stays below 4096, so red and blue take one multiply in lanes 16 bits apart.
uint32_t over(uint32_t s, uint32_t d, uint32_t level) {
    if (level == 15) return s & 0xFFFFFF;
    const uint32_t keep = 16 - level;
    const uint32_t redBlue = (s & 0xFF00FF) + ((((d & 0xFF00FF) * keep) >> 4) & 0xFF00FF);
    const uint32_t green = (s & 0xFF00) + ((((d & 0xFF00) * keep) >> 4) & 0xFF00);
    return saturateRedBlue(redBlue) | saturateGreen(green);
}

// The whole drawing faded by alpha (< 1.0): the background keeps what the pixel's level and alpha leave.
uint32_t faded(uint32_t s, uint32_t d, uint32_t level, uint32_t alpha) {
    const uint32_t keep = kFixedOne - (alpha * (level + 1) >> 4);
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        result |= saturate((channel(d, shift) * keep + channel(s, shift) * alpha) >> kFixedShift) << shift;
    }
    return result;
}

// Destination columns [first, end) of the row whose source column u >> kFixedShift lies inside 0..width-1.
struct Span {
    int32_t first;
    int32_t end;
    int64_t u;
};

Span sourceSpan(int32_t l, int32_t r, int64_t u0, int64_t step, int32_t width) {
    int64_t first = l;
    if (u0 < 0) first += (-u0 + step - 1) / step;
    int64_t end = l + ((static_cast<int64_t>(width) << kFixedShift) - u0 + step - 1) / step;
    if (end > r) end = r;
    if (first > end) first = end;
    return {static_cast<int32_t>(first), static_cast<int32_t>(end), u0 + (first - l) * step};
}

// One row of the picture: transparent pixels skip their run (scaled), others blend and pass the depth test.
// Unscaled, source and destination move together, so the source column is the destination's plus an offset.
template <bool kUnscaled, bool kFaded>
void drawRow(const uint32_t* line, uint32_t* out, const Span& span, int64_t step, int32_t scale, uint32_t depth,
             uint32_t alpha) {
    const uint32_t top = depth << 24;
    const int64_t offset = (span.u >> kFixedShift) - span.first;
    int64_t u = span.u;
    for (int32_t col = span.first; col < span.end; ++col, u += step) {
        const uint32_t s = kUnscaled ? line[offset + col] : line[u >> kFixedShift];
        const uint32_t level = s >> 28;
        if (level == 0) {
            const int32_t k = static_cast<int32_t>((static_cast<int64_t>(scale) * (s >> 24)) >> kFixedShift);
            col += k;
            u += step * k;
            continue;
        }
        const uint32_t d = out[col];
        if ((d >> 24) < depth) continue;
        out[col] = kFaded ? faded(s, d, level, alpha) : (over(s, d, level) | top);
    }
}

template <bool kUnscaled>
void drawRow(const uint32_t* line, uint32_t* out, const Span& span, int64_t step, int32_t scale, uint32_t depth,
             int32_t alpha) {
    if (alpha == kFixedOne) drawRow<kUnscaled, false>(line, out, span, step, scale, depth, kFixedOne);
    else drawRow<kUnscaled, true>(line, out, span, step, scale, depth, static_cast<uint32_t>(alpha));
}

}  // namespace

void Vpicture::blit(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b,
                    int32_t x, int32_t y, int32_t scale, int32_t depth, int32_t alpha) {
    // A picture whose pixels were given back, or that could not be decoded, draws nothing.
    if (scale <= 0 || m_width <= 0 || m_height <= 0 || m_pixels.length() < m_width * m_height) return;
    if (l < 0) l = 0;
    if (t < 0) t = 0;
    if (r > stride) r = stride;
    if (l >= r || t >= b) return;
    if (alpha > kFixedOne) alpha = kFixedOne;
    if (scale == kFixedOne && alpha == kFixedOne && m_opaque) {
        copyRows(pixels, stride, l, t, r, b, ceilFixed(x), ceilFixed(y));
    } else {
        drawScaled(pixels, stride, l, t, r, b, x, y, scale, depth > 255 ? 255 : depth, alpha < 0 ? 0 : alpha);
    }
}

void Vpicture::copyRows(uint32_t* pixels, int32_t stride, int32_t l, int32_t t, int32_t r, int32_t b, int32_t left,
                        int32_t top) {
    const int32_t x0 = l > left ? l : left;
    const int32_t x1 = r < left + m_width ? r : left + m_width;
    const int32_t y0 = t > top ? t : top;
    const int32_t y1 = b < top + m_height ? b : top + m_height;
    if (x0 >= x1) return;
    const auto* source = reinterpret_cast<const uint32_t*>(m_pixels.data());
    for (int32_t row = y0; row < y1; ++row) {
        std::memcpy(pixels + static_cast<ptrdiff_t>(row) * stride + x0,
                    source + static_cast<ptrdiff_t>(row - top) * m_width + (x0 - left),
                    static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
    }
}

void Vpicture::drawScaled(uint32_t* pixels, int32_t stride, int32_t l, int32_t t, int32_t r, int32_t b, int32_t x,
                          int32_t y, int32_t scale, int32_t depth, int32_t alpha) {
    const int64_t step = scale == kFixedOne ? kFixedOne : 0x40000000 / scale;
    const int64_t u0 = ((static_cast<int64_t>(l) * kFixedOne - x) * step) >> kFixedShift;
    int64_t v = ((static_cast<int64_t>(t) * kFixedOne - y) * step) >> kFixedShift;
    const Span span = sourceSpan(l, r, u0, step, m_width);
    const auto* source = reinterpret_cast<const uint32_t*>(m_pixels.data());
    for (int32_t row = t; row < b; ++row, v += step) {
        if (v < 0 || (v >> kFixedShift) >= m_height) continue;
        const uint32_t* line = source + (v >> kFixedShift) * m_width;
        uint32_t* out = pixels + static_cast<ptrdiff_t>(row) * stride;
        if (step == kFixedOne) drawRow<true>(line, out, span, step, scale, static_cast<uint32_t>(depth), alpha);
        else drawRow<false>(line, out, span, step, scale, static_cast<uint32_t>(depth), alpha);
    }
}

}  // namespace korvane
