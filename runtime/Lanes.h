// Four 32-bit pixels handled at once with the compiler's vector types, for the plain pixel loops the
// optimiser leaves scalar; every lane computes exactly what the scalar code would.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

namespace korvane {

using Pixels4 = uint32_t __attribute__((vector_size(16)));
using Halves4 = uint16_t __attribute__((vector_size(8)));
using Halves8 = uint16_t __attribute__((vector_size(16)));

inline Pixels4 loadPixels4(const uint32_t* from) {
    Pixels4 lanes;
    std::memcpy(&lanes, from, sizeof(lanes));
    return lanes;
}

inline void storePixels4(uint32_t* to, Pixels4 lanes) { std::memcpy(to, &lanes, sizeof(lanes)); }

// The low halves of eight pixels, in order: a's four, then b's.
inline void storeLowHalves8(uint16_t* to, Pixels4 a, Pixels4 b) {
    const Halves8 halves =
        __builtin_shufflevector(std::bit_cast<Halves8>(a), std::bit_cast<Halves8>(b), 0, 2, 4, 6, 8, 10, 12, 14);
    std::memcpy(to, &halves, sizeof(halves));
}

// The low halves of four pixels, in order.
inline void storeLowHalves4(uint16_t* to, Pixels4 a) {
    const Halves8 both = std::bit_cast<Halves8>(a);
    const Halves4 halves = __builtin_shufflevector(both, both, 0, 2, 4, 6);
    std::memcpy(to, &halves, sizeof(halves));
}

}  // namespace korvane
