// The sine table, square root, inverse trigonometry, octagonal length and the additive random generator.
#include "runtime/Fixed.h"

#include <cmath>
#include <cstdlib>

#include "runtime/Host.h"

namespace korvane {

namespace {

ShortArray g_sine;

struct RandomState {
    ShortArray words;
    int32_t j = 0;
    int32_t k = 0;
};
RandomState g_random;

// Each draw steps both indices down through 0..54, wrapping to 54. It adds word j to word k modulo
// 65536, stores the sum in k and returns its low 15 bits, 0 to 32767. The indices stay 31 apart
// around the 55 words.
int32_t drawRandom() {
    RandomState& r = g_random;
    r.j = r.j == 0 ? 54 : r.j - 1;
    r.k = r.k == 0 ? 54 : r.k - 1;
    const auto sum = static_cast<uint16_t>(static_cast<uint16_t>(r.words[r.j]) + static_cast<uint16_t>(r.words[r.k]));
    r.words[r.k] = static_cast<int16_t>(sum);
    return sum & 0x7FFF;
}

int64_t abs64(int64_t v) { return v < 0 ? -v : v; }

}  // namespace

void buildSineTable() {
    // The table is built once; later calls keep it.
    if (!g_sine.empty()) return;
    g_sine = allocShort(8193);
    // The one floating-point computation of the game.
    for (int32_t i = 1; i <= 8191; ++i) {
        g_sine[i] = static_cast<int16_t>(std::sin(i * 0.00019174759848570515) * 32768.0);
    }
    g_sine[8192] = 0x7FFF;
}

const ShortArray& sineTable() {
    if (g_sine.empty()) buildSineTable();
    return g_sine;
}

int32_t sqrt15(int64_t v) {
    if (v == 0) return 0;
    const uint64_t magnitude = static_cast<uint64_t>(abs64(v));
    const uint64_t n = magnitude << kFixedShift;
    // Newton steps toward the root of magnitude << kFixedShift, starting from (magnitude +
    // kFixedOne) / 2. A negative input uses its magnitude. The loop stops once a step shrinks by
    // less than 4 or would grow.
    uint64_t x0 = (magnitude + kFixedOne) >> 1;
    uint64_t x1 = (x0 + n / x0) >> 1;
    while (x0 >= x1 && x0 - x1 >= 4) {
        x0 = x1;
        x1 = (x0 + n / x0) >> 1;
    }
    return static_cast<int32_t>(x1);
}

int32_t arcSinValue(int32_t s) {
    const bool negative = s < 0;
    const int32_t magnitude = negative ? -s : s;
    // Magnitudes at or beyond kFixedOne give a quarter turn with the input's sign.
    if (magnitude >= kFixedOne) return negative ? -kQuarterTurn : kQuarterTurn;
    const int16_t* table = sineTable().data();
    int32_t lo = 0;
    int32_t hi = 8192;
    // The table is searched for the magnitude; the index found, or where the search ends, is the
    // angle.
    while (lo < hi) {
        const int32_t mid = (lo + hi) / 2;
        if (magnitude < table[mid]) {
            hi = mid - 1;
        } else if (magnitude > table[mid]) {
            lo = mid + 1;
        } else {
            return negative ? -mid : mid;
        }
    }
    return negative ? -lo : lo;
}

int32_t angleFromSidesValue(int32_t a, int32_t b, int32_t h) {
    if (h == 0) return 0;
    const auto r = arcSinValue(static_cast<int32_t>((static_cast<int64_t>(a) << kFixedShift) / h));
    if (b >= 0) return r;
    // With b negative, the angle is reflected into the other half: r = 100 gives kHalfTurn - 100,
    // and r = -100 gives -kHalfTurn + 100.
    return r >= 0 ? kHalfTurn - r : -kHalfTurn - r;
}

int32_t arcTan2Value(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) * a + static_cast<int64_t>(b) * b;
    // The squares are summed in 64 bits, and their root serves as the hypotenuse.
    return angleFromSidesValue(a, b, sqrt15(sum >> kFixedShift));
}

int32_t arcSinOfValue(int32_t a, int32_t b) {
    const int64_t diff = static_cast<int64_t>(b) * b - static_cast<int64_t>(a) * a;
    // Here b is the hypotenuse, and the other side is derived from it.
    return angleFromSidesValue(a, sqrt15(diff >> kFixedShift), b);
}

int32_t random() {
    if (g_random.words.empty()) {
        g_random.words = allocShort(55);
        // Unsigned, so that a clock near its wrap seeds like any other.
        const auto t = static_cast<uint32_t>(host().tickCount());
        for (int32_t i = 0; i < 55; ++i) g_random.words[i] = static_cast<int16_t>(t + static_cast<uint32_t>(i) * 9973u);
        g_random.j = 23;
        g_random.k = 54;
        // Fifty-five warm-up draws mix the clock-based seed before the first value is returned.
        for (int32_t i = 0; i < 55; ++i) drawRandom();
    }
    return drawRandom();
}

// Emptying the words makes the next random() reseed from the clock.
void resetRandom() { g_random = RandomState{}; }

int32_t planarLength(int32_t a, int32_t b) {
    int64_t big = abs64(a);
    int64_t small = abs64(b);
    if (big < small) std::swap(big, small);
    // The larger absolute side and the smaller one are each scaled by their own weight and summed,
    // so no square root is needed.
    return static_cast<int32_t>(((big * 30842) >> kFixedShift) + ((small * 13434) >> kFixedShift));
}

}  // namespace korvane
