// Rectangle fills in their four alpha modes; kept apart so the benchmark measures exactly these loops.
#include "scene/Blend.h"

#include <cstring>

#include "runtime/Lanes.h"

namespace korvane {

namespace {

void fillOpaque(uint32_t* pixels, int32_t stride, int32_t l, int32_t t, int32_t r, int32_t b, uint32_t colour) {
    uint32_t* first = pixels + static_cast<int64_t>(t) * stride + l;
    for (int32_t x = 0; x < r - l; ++x) first[x] = colour;
    const size_t rowBytes = static_cast<size_t>(r - l) * sizeof(uint32_t);
    for (int32_t y = t + 1; y < b; ++y) std::memcpy(pixels + static_cast<int64_t>(y) * stride + l, first, rowBytes);
}

// Four pixels at a time in vector lanes, the rest one by one.
void fillHalf(uint32_t* pixels, int32_t stride, int32_t l, int32_t t, int32_t r, int32_t b, uint32_t colour) {
    const uint32_t half = (colour >> 1) & 0x7F7F7F;
    for (int32_t y = t; y < b; ++y) {
        uint32_t* row = pixels + static_cast<int64_t>(y) * stride;
        int32_t x = l;
        for (; x + 4 <= r; x += 4) storePixels4(row + x, half + ((loadPixels4(row + x) >> 1) & 0x7F7F7F));
        for (; x < r; ++x) row[x] = half + ((row[x] >> 1) & 0x7F7F7F);
    }
}

void fillMixed(uint32_t* pixels, int32_t stride, int32_t l, int32_t t, int32_t r, int32_t b, uint32_t colour,
               uint32_t a) {
    // The colour's share is the same for every pixel.
    const uint32_t share = (((((colour >> 16) & 0xFF) * a) >> 8) << 16) | (((((colour >> 8) & 0xFF) * a) >> 8) << 8) |
                           (((colour & 0xFF) * a) >> 8);
    const uint32_t keep = 255 - a;
    for (int32_t y = t; y < b; ++y) {
        uint32_t* row = pixels + static_cast<int64_t>(y) * stride;
        for (int32_t x = l; x < r; ++x) {
            // Red and blue share one multiply: each product stays below 16 bits, so neither spills.
            const uint32_t d = row[x];
            const uint32_t redBlue = (((d & 0xFF00FF) * keep) >> 8) & 0xFF00FF;
            const uint32_t green = (((d & 0xFF00) * keep) >> 8) & 0xFF00;
            row[x] = share + redBlue + green;
        }
    }
}

}  // namespace

void blendRect(uint32_t* pixels, int32_t stride, int32_t l, int32_t t, int32_t r, int32_t b, uint32_t colour,
               int32_t alpha) {
    const uint32_t a = static_cast<uint32_t>(alpha) & 0xFF;
    if (a == 0 || l >= r || t >= b) return;
    if (a == 255) {
        fillOpaque(pixels, stride, l, t, r, b, colour);
    } else if (a == 128) {
        fillHalf(pixels, stride, l, t, r, b, colour);
    } else {
        fillMixed(pixels, stride, l, t, r, b, colour, a);
    }
}

}  // namespace korvane
