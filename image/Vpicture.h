// A decoded picture: 32-bit pixels with a 4-bit alpha level and a transparent-run count in the top byte.
#pragma once
#include <cstdint>

#include "runtime/Array.h"
#include "runtime/Fixed.h"

namespace korvane {

class Vpicture : public V {
public:
    // Draws into a viewport buffer clipped to l..r-1 x t..b-1; x, y are the top-left corner in 17.15,
    // scale and alpha have 15 fraction bits, depth is 0..255 (smaller is nearer). Rows are not read.
    virtual void blit(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b,
                      int32_t x, int32_t y, int32_t scale, int32_t depth, int32_t alpha);

    int32_t m_opaque = 0;
    IntArray m_pixels;
    uint8_t m_type = 0;
    uint8_t m_used = 0;
    int16_t m_width = 0;
    int16_t m_height = 0;
    int16_t m_hotX = 0;
    int16_t m_hotY = 0;

private:
    void copyRows(uint32_t* pixels, int32_t stride, int32_t l, int32_t t, int32_t r, int32_t b, int32_t left,
                  int32_t top);
    void drawScaled(uint32_t* pixels, int32_t stride, int32_t l, int32_t t, int32_t r, int32_t b, int32_t x,
                    int32_t y, int32_t scale, int32_t depth, int32_t alpha);
};

}  // namespace korvane
