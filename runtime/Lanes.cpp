#include "runtime/Lanes.h"

namespace korvane {

namespace {
bool g_lanesAllowed = true;
}  // namespace

void allowLanes(bool allowed) { g_lanesAllowed = allowed; }

#ifdef KORVANE_EIGHT_LANES
bool lanesAvailable() { return g_lanesAllowed && __builtin_cpu_supports("avx2"); }

namespace {

KORVANE_LANES_CODE inline void copyEight(const uint32_t* from, uint32_t* to) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
}

// A row's last few are copied as its last eight again (the same values land twice), or, in a row shorter
// than eight, four at a time or alone.
KORVANE_LANES_CODE void copyRowsInEightLanes(const uint32_t* from, int64_t fromStride, uint32_t* to,
                                             int64_t toStride, int32_t count, int32_t rows) {
    for (int32_t y = 0; y < rows; ++y, from += fromStride, to += toStride) {
        if (count < 8) {
            copyPixels(from, to, count);
            continue;
        }
        for (int32_t i = 0; i + 8 <= count; i += 8) copyEight(from + i, to + i);
        if ((count & 7) != 0) copyEight(from + count - 8, to + count - 8);
    }
}

}  // namespace
#else
bool lanesAvailable() { return false; }
#endif

void copyPixelRows(const uint32_t* from, int64_t fromStride, uint32_t* to, int64_t toStride, int32_t count,
                   int32_t rows) {
#ifdef KORVANE_EIGHT_LANES
    if (lanesAvailable()) return copyRowsInEightLanes(from, fromStride, to, toStride, count, rows);
#endif
    for (int32_t y = 0; y < rows; ++y, from += fromStride, to += toStride) copyPixels(from, to, count);
}

}  // namespace korvane
