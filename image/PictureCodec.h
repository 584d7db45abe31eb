// Decoders of the stored picture formats into picture pixels (level << 28 | run count << 24 | colour).
#pragma once
#include <cstdint>

namespace korvane {

// Bytes of JPEG markers shared by every JPEG record (everything up to the start-of-scan header).
constexpr int32_t kSharedJpegHeader = 623;
// Where the frame's height and width sit in the shared headers (big-endian, two bytes each).
constexpr int32_t kJpegSizeOffset = 163;

// Byte codes of the run-length format: below 128 the first byte of a literal 15-bit colour, 128..133 a level
// code, 134 an extended transparent run (135..149 short runs of 1..15), from 150 an entry of the colour cache.
constexpr int32_t kFirstLevelCode = 128;
constexpr int32_t kExtendedRun = 134;
constexpr int32_t kFirstCached = 150;
constexpr int32_t kCacheSize = 106;

// Decodes a run-length stream of `length` bytes into `count` pixels; pixels it does not reach stay 0
// (transparent). Never reads or writes outside the given ranges.
void decodeRunLength(const uint8_t* data, int32_t length, uint32_t* out, int32_t count);

// Applies an alpha mask of `length` bytes (one run per byte) to `count` opaque pixels.
void applyAlphaMask(const uint8_t* mask, int32_t length, uint32_t* out, int32_t count);

// Sets the top bytes of an opaque run of n pixels (0xFF, then 0xFE .. 0xF0 for the last 15).
void closeOpaqueRun(uint32_t* run, int32_t n);

// Writes a transparent run of n pixels (colour 0, run count of the pixels after each, at most 15).
void writeTransparentRun(uint32_t* run, int32_t n);

}  // namespace korvane
