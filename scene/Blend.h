// The inner loop of solid and translucent rectangle fills over a frame buffer of 0xDDRRGGBB words.
#pragma once
#include <cstdint>

namespace korvane {

// Blends `colour` over columns l..r-1 of rows t..b-1 (already clipped to the buffer). Only the low 8 bits
// of alpha count: 0 draws nothing, 255 writes the colour with its top byte, 128 averages, any other level
// mixes each channel; the last two leave the top (depth) byte 0.
void blendRect(uint32_t* pixels, int32_t stride, int32_t l, int32_t t, int32_t r, int32_t b, uint32_t colour,
               int32_t alpha);

}  // namespace korvane
