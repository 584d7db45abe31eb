// Run-length picture records (15-bit colours, colour cache, control codes) and the alpha masks of JPEG records.
#pragma once
#include <cstdint>
#include <vector>

namespace korvane::picturelib {

// The 0..15 alpha level of a straight-alpha 0xAARRGGBB pixel.
int alphaLevel(uint32_t argb);

struct RunLengthPicture {
    std::vector<uint8_t> bytes;
    // What the game's decoder must produce: level << 28 | colour per pixel, run counts left out.
    std::vector<uint32_t> expected;
};

// Opaque pixels keep their colour reduced to 15 bits; transparent runs and partly transparent pixels
// use the control codes, whose one pixel per sequence the format can only approximate.
RunLengthPicture encodeRunLength(const uint32_t* argb, int width, int height);

// One byte per run of up to 16 pixels of equal alpha level; empty when every pixel is opaque.
std::vector<uint8_t> encodeAlphaMask(const uint32_t* argb, int count);

}  // namespace korvane::picturelib
