/*
 * Decides when the AVX2 eight-lane loops may run and copies rows of pixels through them, falling
 * back to whole-row copies by copyPixels when the processor lacks AVX2 or tests switched the lanes
 * off.
 */
#include "runtime/Lanes.h"

namespace korvane {

namespace {

// Starts allowed; only allowLanes changes it.
bool g_lanesAllowed = true;

// One 32-byte move: the compiler's own copy of 32 bytes takes two halves.
KORVANE_LANES_CODE void copyEight(const uint32_t* from, uint32_t* to) {
#ifdef KORVANE_EIGHT_LANES
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
#else
    std::memcpy(to, from, 8 * sizeof(uint32_t));
#endif
}

}  // namespace

void allowLanes(bool allowed) { g_lanesAllowed = allowed; }

#ifdef KORVANE_EIGHT_LANES
// Checked on each call, so allowLanes takes effect from the next loop without any other reset.
bool lanesAvailable() { return g_lanesAllowed && __builtin_cpu_supports("avx2"); }
#else
bool lanesAvailable() { return false; }
#endif

void copyPixelRows(const uint32_t* from, int64_t fromStride, uint32_t* to, int64_t toStride, int32_t count,
                   int32_t rows) {
    // Copying a row's last eight a second time writes the same values again, which is what
    // rowsInEights requires of kEight.
    rowsInLanes<uint32_t, uint32_t, copyEight, copyPixels>(from, fromStride, to, toStride, count, rows);
}

}  // namespace korvane
