// JPEG colour pictures decoded from memory with libjpeg, errors returned to the caller instead of ending the program.
#pragma once
#include <cstdint>

namespace korvane {

// Largest width or height of a picture we decode.
constexpr int32_t kMaxPictureSide = 4096;

// Decodes `length` bytes of a 3-component JPEG stream into width x height opaque pixels
// (0xFF000000 | RGB). A stream of other dimensions fills what fits. Corrupt data gives false,
// a one-line diagnostic, and leaves `out` partly written.
bool jpegDecode(const uint8_t* stream, int32_t length, int32_t width, int32_t height, uint32_t* out);

}  // namespace korvane
