// Fixed-point vocabulary: number formats, the quarter-wave sine table, roots, inverse trigonometry, random.
#pragma once
#include <cstdint>

#include "runtime/Array.h"
#include "runtime/Object.h"

namespace korvane {

// 15 fraction bits: 32768 is 1.0 for factors, sines and unit vectors.
constexpr int32_t kFixedShift = 15;
constexpr int32_t kFixedOne = 1 << kFixedShift;
// One world unit (one height-grid cell) in raw position values.
constexpr int32_t kWorldUnit = 65536;
// Angles: 32768 per full turn.
constexpr int32_t kQuarterTurn = 8192;
constexpr int32_t kHalfTurn = 16384;
constexpr int32_t kFullTurn = 32768;

// Product of two fixed-point values: 64-bit, arithmetic shift by 15, truncated to 32 bits.
inline int32_t mulFixed(int32_t a, int32_t b) {
    return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> kFixedShift);
}
// Quotient keeping the format: (a * 32768) / b in 64 bits.
inline int32_t divFixed(int32_t a, int32_t b) {
    return static_cast<int32_t>((static_cast<int64_t>(a) << kFixedShift) / b);
}

// The 8193-entry quarter wave; built on first use or by resetRuntime.
const ShortArray& sineTable();
void buildSineTable();

inline int32_t sinFixed(int32_t angle) {
    const int16_t* table = sineTable().data();
    int32_t i = angle & 0x1FFF;
    if (angle & 0x2000) i = 8192 - i;
    const int32_t v = table[i];
    return (angle & 0x4000) ? -v : v;
}

inline int32_t cosFixed(int32_t angle) {
    const int16_t* table = sineTable().data();
    const int32_t i = (angle & 0x2000) ? (angle & 0x1FFF) : 8192 - (angle & 0x1FFF);
    const int32_t v = table[i];
    return ((angle - 8192) & 0x4000) ? v : -v;
}

// 17.15 square root of |v| by Newton's method.
int32_t sqrt15(int64_t v);

// Next 15-bit number (0..32767) of the game's lagged-Fibonacci generator, seeded from the tick count on
// first use. Not the C library's random(): always call it as korvane::random or from inside the namespace.
int32_t random();
// Forgets the generator state so the next draw seeds again (tests, new runs).
void resetRandom();

// Octagonal approximation of the length of (a, b).
int32_t planarLength(int32_t a, int32_t b);

int32_t arcSinValue(int32_t s);
int32_t angleFromSidesValue(int32_t a, int32_t b, int32_t h);
int32_t arcTan2Value(int32_t a, int32_t b);
int32_t arcSinOfValue(int32_t a, int32_t b);

// Base of every engine object that does fixed-point math; its operations take slots 1 to 6.
class V : public Object {
public:
    virtual int32_t arcSin(int32_t s) { return arcSinValue(s); }
    virtual int32_t arcTan2(int32_t a, int32_t b) { return arcTan2Value(a, b); }
    virtual int32_t angleFromSides(int32_t a, int32_t b, int32_t h) { return angleFromSidesValue(a, b, h); }
    virtual int32_t arcSinOf(int32_t a, int32_t b) { return arcSinOfValue(a, b); }
    // 0x40000000 / a; 0 for a = 0, which no caller asks for.
    virtual int32_t reciprocal(int32_t a) { return a != 0 ? 0x40000000 / a : 0; }
    virtual int32_t shiftRight(int32_t a, int32_t n) {
        n &= 0xFF;
        return n >= 32 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(a) >> n);
    }
};

}  // namespace korvane
