// Fixed-point helpers and vectors: sine table, roots, inverse trigonometry, bits and the random seed.
#include <gtest/gtest.h>


#include "runtime/Fixed.h"
#include "runtime/Vector.h"
#include "tests/support/FakeHost.h"

namespace korvane {
namespace {

// A full turn is 32768, so the 8193 entries cover a quarter wave from 0 up to 0x7FFF, endpoints
// included. 2731 and 5461 are the nearest angles to 30 and 60 degrees (32768 / 12 = 2730.67).
TEST(FixedTest, SineTableEntriesAndLookups) {
    const ShortArray& table = sineTable();
    ASSERT_EQ(table.length(), 8193);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[8192], 0x7FFF);
    // 45 degrees: 32768 / sqrt(2) = 23170.475...
    EXPECT_EQ(table[4096], 23170);
    // 30 and 60 degrees: 16384 and 32768 * sqrt(3) / 2 = 28377.9, within the table's rounding.
    EXPECT_NEAR(sinFixed(2731), 16384, 4);
    EXPECT_NEAR(sinFixed(5461), 28378, 4);
    for (int32_t i = 1; i < table.length(); ++i) ASSERT_GE(table[i], table[i - 1]) << "a quarter wave rises: " << i;
    struct Case {
        int32_t angle, sine, cosine;
    };
    for (const Case& c : {Case{0, 0, 32767}, Case{8192, 32767, 0}, Case{16384, 0, -32767},
                          Case{24576, -32767, 0}, Case{-8192, -32767, 0}}) {
        EXPECT_EQ(sinFixed(c.angle), c.sine) << c.angle;
        EXPECT_EQ(cosFixed(c.angle), c.cosine) << c.angle;
    }
    // Sine repeats every 32768 and is odd, and cosine is sine a quarter turn (8192) ahead, for
    // negative angles and for angles past one turn too.
    for (int32_t a = -40000; a < 40000; a += 997) {
        EXPECT_EQ(sinFixed(a + 32768), sinFixed(a));
        EXPECT_EQ(cosFixed(a), sinFixed(a + 8192)) << a;
        EXPECT_EQ(sinFixed(-a), -sinFixed(a)) << "odd: " << a;
    }
}

TEST(FixedTest, SquareRoot) {
    // Input and result are both in units of 32768. 4.0 (4 * 32768) gives 2.0 (65536), and a
    // negative input gives the root of its magnitude.
    EXPECT_EQ(sqrt15(0), 0);
    EXPECT_NEAR(sqrt15(4 * 32768), 65536, 4);
    EXPECT_EQ(sqrt15(-4 * 32768), sqrt15(4 * 32768));
    EXPECT_NEAR(sqrt15(int64_t{32768} * 1000000), 1000 * 32768, 4);
    EXPECT_NEAR(sqrt15(1 << 13), 16384, 4);  // root of 0.25 is 0.5
}

TEST(FixedTest, InverseTrigonometry) {
    V v;
    // arcSin clamps inputs past 1.0, so 40000 gives a quarter turn. arcTan2 takes y first: (32768,
    // 0) gives 8192, and (-32768, -32768) gives -135 degrees (-12288).
    EXPECT_EQ(v.arcSin(40000), 8192);
    EXPECT_EQ(v.arcSin(-40000), -8192);
    EXPECT_EQ(v.arcSin(0), 0);
    EXPECT_EQ(v.arcSin(sinFixed(1234)), 1234);
    EXPECT_EQ(v.arcTan2(0, 32768), 0);
    EXPECT_EQ(v.arcTan2(32768, 0), 8192);
    EXPECT_EQ(v.arcTan2(0, -32768), 16384);
    EXPECT_NEAR(v.arcTan2(-32768, -32768), -12288, 8);
    EXPECT_NEAR(v.arcTan2(32768, 32768), 4096, 8);
    EXPECT_EQ(v.angleFromSides(5, 5, 0), 0);
    // The ratio 16384 / 32768 = 0.5 gives 30 degrees.
    EXPECT_NEAR(v.arcSinOf(16384, 32768), 2731, 8);  // 30 degrees
}

TEST(FixedTest, BitHelpers) {
    V v;
    // shiftRight shifts in zeros rather than copying the sign bit. A count of 32 clears every bit,
    // and 256 + 28 acts as 28, leaving the top four bits (15).
    EXPECT_EQ(v.shiftRight(static_cast<int32_t>(0x80000000u), 31), 1);
    EXPECT_EQ(v.shiftRight(-1, 32), 0);
    EXPECT_EQ(v.shiftRight(-1, 256 + 28), 15);  // only the low 8 bits of n count
    // reciprocal works in units of 32768: 1.0 gives 1.0, and 0.5 gives 2.0.
    EXPECT_EQ(v.reciprocal(32768), 32768);
    EXPECT_EQ(v.reciprocal(16384), 65536);
    // The larger component is weighted by 30842 / 32768 and the smaller by 13434 / 32768. For (3,
    // -4) in units of 65536 that gives 246736 + 80604 = 327340, against a true length of 327680.
    EXPECT_EQ(planarLength(3 << 16, -(4 << 16)), static_cast<int32_t>((int64_t{4 << 16} * 30842 >> 15) + (int64_t{3 << 16} * 13434 >> 15)));
    // The product of -1 and 1 stays -1 rather than becoming 0.
    EXPECT_EQ(mulFixed(-1, 1), -1);
}

// The FakeHost's m_now is the clock resetRandom reads. Each draw yields 20 values in 0..32767, and
// the same tick repeats the same sequence.
TEST(FixedTest, RandomIsSeededFromTheClock) {
    test::FakeHost host;
    auto draw = [](int32_t tick, test::FakeHost& h) {
        h.m_now = tick;
        resetRandom();
        std::vector<int32_t> values;
        for (int i = 0; i < 20; ++i) values.push_back(random());
        return values;
    };
    const auto first = draw(1000, host);
    EXPECT_EQ(first, draw(1000, host));
    EXPECT_NE(first, draw(1001, host));
    for (int32_t value : first) EXPECT_TRUE(value >= 0 && value <= 32767);
    resetRandom();
}

TEST(FixedTest, RandomSeedsFromTheClocksLowBitsEvenAtItsWrap) {
    test::FakeHost host;
    auto draw = [&host](int32_t tick) {
        host.m_now = tick;
        resetRandom();
        std::vector<int32_t> values;
        for (int i = 0; i < 20; ++i) values.push_back(random());
        return values;
    };
    // Only the clock's low 16 bits seed; a clock about to wrap seeds like one 2^20 ms earlier.
    EXPECT_EQ(draw(INT32_MAX), draw(INT32_MAX - (1 << 20)));
    // 1000 and 1000 + 65536 share their low 16 bits, so they seed alike.
    EXPECT_EQ(draw(1000), draw(1000 + (1 << 16)));
    resetRandom();
}

TEST(VectorTest, Operations) {
    // (3, 0, 4) has length 5, so normalizing gives 0.6 * 32768 = 19660.8 and 0.8 * 32768 =
    // 26214.4. Both a zero vector and (1, 0, 0) normalize to zero.
    Vector v(3 * 32768, 0, 4 * 32768);
    v.normalize();
    EXPECT_NEAR(v.m_x, 19660, 1);
    EXPECT_NEAR(v.m_z, 26214, 1);
    Vector zero;
    zero.normalize();
    Vector one(1, 0, 0);
    one.normalize();
    EXPECT_TRUE(one.equalsVector(&zero));

    Vector a(32768, 0, 0), b(2 * 32768, 0, 0), n;
    // Parallel inputs give a zero normal. Inputs of 1 << 30 still give a unit normal along -y.
    n.normalOf(&a, &b);
    EXPECT_TRUE(n.equalsVector(&zero));
    Vector big(1 << 30, 0, 0), side(0, 0, 1 << 30);
    n.normalOf(&big, &side);
    EXPECT_EQ(n.m_y, -32768);

    Vector approx(3, 4, 0);
    // approxLength gives 4 and 10 where the true lengths are 5 and 9.80.
    EXPECT_EQ(approx.approxLength(), 4);
    Vector approx2(-8, 4, 4);
    EXPECT_EQ(approx2.approxLength(), 10);

    Vector d(123, -456, 789);
    // Dividing by 32768, which is 1.0, leaves the vector as it was.
    d.divide(32768);
    EXPECT_EQ(d.m_x, 123);
    EXPECT_EQ(d.m_y, -456);
    EXPECT_EQ(d.m_z, 789);

    Vector far(1 << 24, 1 << 24, 1 << 24);
    // lengthSquared is 64-bit and scaled down by 2^15: 3 * 2^48 >> 15 = 3 * 2^33, which is past
    // int32.
    EXPECT_EQ(far.lengthSquared(), (3 * (int64_t{1} << 48)) >> 15);
    EXPECT_EQ(far.dot64(&far), far.lengthSquared());

    Vector c;
    Vector x(32768, 0, 0), y(0, 32768, 0);
    // x cross y is +z. addScaled by 16384 adds half of x, and subVector then takes the whole x
    // away.
    c.cross(&x, &y);
    EXPECT_EQ(c.m_z, 32768);
    c.addScaled(&x, 16384);
    EXPECT_EQ(c.m_x, 16384);
    c.subVector(&x);
    EXPECT_EQ(c.m_x, -16384);
}

}  // namespace
}  // namespace korvane
