// JPEG records for the picture library: every stream shares the same 623 header bytes except the size.
#pragma once
#include <cstdint>
#include <vector>

namespace korvane::picturelib {

// A complete baseline JPEG stream of the picture's colours (alpha ignored) with fixed quality,
// sampling and the standard Huffman tables, so that only bytes 163..166 of the headers vary.
std::vector<uint8_t> encodeJpeg(const uint32_t* argb, int width, int height);

// True when `stream` starts with headers equal to `reference`'s except for the frame size.
bool sharesHeaders(const std::vector<uint8_t>& reference, const std::vector<uint8_t>& stream);

}  // namespace korvane::picturelib
