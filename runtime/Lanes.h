// Four 32-bit pixels handled at once with the compiler's vector types, for the plain pixel loops the
// optimiser leaves scalar; every lane computes exactly what the scalar code would. Where the processor
// has AVX2 the hottest loops take eight lanes instead.
#pragma once
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KORVANE_EIGHT_LANES 1
// Code that runs only where lanesAvailable() said yes.
#define KORVANE_LANES_CODE __attribute__((target("avx2")))
#else
#define KORVANE_LANES_CODE
#endif

namespace korvane {

// Whether this processor has eight-lane (AVX2) loops and they are allowed; where not (and in the web
// build) the four-lane or plain loops run, with the same results.
bool lanesAvailable();
// Lets tests compare the eight-lane loops with the others on one machine.
void allowLanes(bool allowed);

using Pixels4 = uint32_t __attribute__((vector_size(16)));

inline Pixels4 loadPixels4(const uint32_t* from) {
    Pixels4 lanes;
    std::memcpy(&lanes, from, sizeof(lanes));
    return lanes;
}

inline void storePixels4(uint32_t* to, Pixels4 lanes) { std::memcpy(to, &lanes, sizeof(lanes)); }

// A short row of pixels copied eight or four at a time: for the rows of a strip a library call costs more than the copy.
inline void copyPixels(const uint32_t* from, uint32_t* to, int32_t count) {
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const Pixels4 first = loadPixels4(from + i), second = loadPixels4(from + i + 4);
        storePixels4(to + i, first);
        storePixels4(to + i + 4, second);
    }
    if (i + 4 <= count) {
        storePixels4(to + i, loadPixels4(from + i));
        i += 4;
    }
    for (; i < count; ++i) to[i] = from[i];
}

// Rows of `count` pixels, the rows `fromStride` and `toStride` apart, taken eight at a time by kEight; a
// row's last few are its last eight again, so doing a pixel twice must give the same result. A row
// shorter than eight goes to kRow.
template <class From, class To, void (*kEight)(const From*, To*), void (*kRow)(const From*, To*, int32_t)>
KORVANE_LANES_CODE void rowsInEights(const From* from, int64_t fromStride, To* to, int64_t toStride, int32_t count,
                                     int32_t rows) {
    for (int32_t y = 0; y < rows; ++y, from += fromStride, to += toStride) {
        if (count < 8) {
            kRow(from, to, count);
            continue;
        }
        for (int32_t i = 0; i + 8 <= count; i += 8) kEight(from + i, to + i);
        if ((count & 7) != 0) kEight(from + count - 8, to + count - 8);
    }
}

// The same rows eight at a time where lanesAvailable() says so, else each whole row by kRow.
template <class From, class To, void (*kEight)(const From*, To*), void (*kRow)(const From*, To*, int32_t)>
void rowsInLanes(const From* from, int64_t fromStride, To* to, int64_t toStride, int32_t count, int32_t rows) {
    if (lanesAvailable()) return rowsInEights<From, To, kEight, kRow>(from, fromStride, to, toStride, count, rows);
    for (int32_t y = 0; y < rows; ++y, from += fromStride, to += toStride) kRow(from, to, count);
}

// `rows` rows of `count` pixels copied, the rows `fromStride` and `toStride` pixels apart.
void copyPixelRows(const uint32_t* from, int64_t fromStride, uint32_t* to, int64_t toStride, int32_t count,
                   int32_t rows);

// The low halves of four lanes: a narrowing conversion lane by lane, so the order in memory is the lanes'
// order whatever the processor's byte order.
inline void storeLowHalves4(uint16_t* to, Pixels4 a) {
    using Words4 = uint16_t __attribute__((vector_size(8)));
    const Words4 halves = __builtin_convertvector(a, Words4);
    std::memcpy(to, &halves, sizeof(halves));
}

// The low halves of eight lanes, in order: a's four, then b's.
inline void storeLowHalves8(uint16_t* to, Pixels4 a, Pixels4 b) {
    storeLowHalves4(to, a);
    storeLowHalves4(to + 4, b);
}

}  // namespace korvane
