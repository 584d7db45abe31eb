// Transform matrix: exact products, sine-table rotations, composition order, point operations.
#include <gtest/gtest.h>

#include <algorithm>

#include "scene/Vmat.h"

namespace korvane {
namespace {

struct Point {
    int32_t m_x, m_y, m_z;
};

// Copies the coordinates into a Vector, transforms that copy in place and returns plain fields to
// compare.
Point transformed(Vmat& m, int32_t x, int32_t y, int32_t z) {
    Vector v(x, y, z);
    m.transformPointInPlace(&v);
    return {v.m_x, v.m_y, v.m_z};
}

TEST(VmatTest, IdentityAndTranslation) {
    Vmat m;
    EXPECT_EQ(m.signature(), 0x18000);
    Point p = transformed(m, 100, -7, 3);
    EXPECT_EQ(p.m_x, 100);
    EXPECT_EQ(p.m_y, -7);
    m.translate(5, 0, 0);
    p = transformed(m, 100, -7, 3);
    EXPECT_EQ(p.m_x, 105);
    EXPECT_EQ(p.m_z, 3);
    Vmat id;
    // A fresh identity is used so the translation above cannot hide what the fixed-point product
    // does to -1.
    Point minusOne = transformed(id, -1, -1, -1);
    EXPECT_EQ(minusOne.m_x, -1);
}

TEST(VmatTest, QuarterTurnUsesTheTablesLastEntry) {
    Vmat m;
    m.rotateZ(0x2000);
    // The quarter turn stores 0x7FFF, the table's last entry, rather than a full 0x8000 unit, in
    // the layout of the z case further down.
    EXPECT_EQ(m.m_e[0], 0);
    EXPECT_EQ(m.m_e[1], -0x7FFF);
    EXPECT_EQ(m.m_e[4], 0x7FFF);
    EXPECT_EQ(m.m_e[5], 0);
    // One unit on x times element 1 gives (0x8000 * -0x7FFF) >> 15 = -0x7FFF on y, so points
    // multiply the matrix as row vectors.
    Point p = transformed(m, 0x8000, 0, 0);
    EXPECT_EQ(p.m_x, 0);
    EXPECT_EQ(p.m_y, -0x7FFF);
    EXPECT_EQ(p.m_z, 0);
}

TEST(VmatTest, NeutralOperationsLeaveTheMatrixUnchanged) {
    Vmat m;
    m.rotateY(1234);
    m.translate(7, 8, 9);
    int32_t before[16];
    std::copy(m.m_e, m.m_e + 16, before);
    // 0x8000 is the unit scale and angle 0 has cosine one and sine zero, so each call must
    // reproduce the matrix bit for bit.
    m.scale(0x8000);
    m.translate(0, 0, 0);
    m.rotateX(0);
    m.rotateY(0);
    m.rotateZ(0);
    EXPECT_TRUE(std::equal(before, before + 16, m.m_e));
}

TEST(VmatTest, NewestOperationActsLast) {
    // Rotate a quarter turn about Y, then move: the move is not rotated.
    Vmat m;
    m.rotateY(0x2000);
    m.translate(1000, 0, 0);
    // The turn sends x = 0x8000 to z = 0x7FFF and x to 0, then the translation adds 1000 to x.
    Point p = transformed(m, 0x8000, 0, 0);
    EXPECT_EQ(p.m_x, 1000);
    EXPECT_EQ(p.m_z, 0x7FFF);
    Vector out;
    Vector in(0x8000, 0, 0);
    m.transformPoint(&out, &in);
    EXPECT_EQ(out.m_x, p.m_x);
    EXPECT_EQ(out.m_y, p.m_y);
    EXPECT_EQ(out.m_z, p.m_z);
}

TEST(VmatTest, UnrotateInvertsRotation) {
    Vmat m;
    m.rotateX(3000);
    m.rotateY(-5000);
    Vector v(1 << 20, -(1 << 19), 12345);
    Vector turned, back;
    m.rotateVec(&turned, &v);
    m.unrotateVec(&back, &turned);
    // The tolerance of 256 on inputs near 2^20 allows for truncation in the products and table
    // values just under one.
    EXPECT_NEAR(back.m_x, v.m_x, 256);
    EXPECT_NEAR(back.m_y, v.m_y, 256);
    EXPECT_NEAR(back.m_z, v.m_z, 256);
}

TEST(VmatTest, ProductsSumInSixtyFourBitsBeforeTheShift) {
    Vmat m;
    const int32_t half[16] = {0x4000, 0, 0, 0, 0, 0x4000, 0, 0, 0, 0, 0x4000, 0, 0, 0, 0, 0x8000};
    const int32_t big[16] = {0x7FFFFFFF, 0x7FFFFFFF, 0, 0, 0x7FFFFFFF, 0, 0, 0, 0, 0, 0x8000, 0, 0, 0, 0, 0x8000};
    m.setElements(big);
    m.multiply(half);
    // 0x7FFFFFFF * 0x4000 is about 2^45, beyond 32 bits; only a 64-bit product gives 0x3FFFFFFF
    // after the shift.
    EXPECT_EQ(m.m_e[0], 0x3FFFFFFF);
    Vmat a;
    a.setElements(big);
    Vmat b;
    b.setElements(big);
    a.multiplyMat(&b);
    // row 0 col 0: (2 * 0x7FFFFFFF^2) >> 15 truncated to 32 bits
    const int64_t sum = 2 * static_cast<int64_t>(0x7FFFFFFF) * 0x7FFFFFFF;
    // The sum is 2^63 - 2^33 + 2, just inside a signed 64-bit value, and it is shifted before the
    // cast drops the high bits.
    EXPECT_EQ(a.m_e[0], static_cast<int32_t>(sum >> 15));
}

TEST(VmatTest, ExtremeSumsWrapInsteadOfOverflowing) {
    Vmat m;
    const int32_t lowest[16] = {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, 0, 0, 0,
                                INT32_MIN, 0,         0,         0,         INT32_MIN, 0, 0, 0};
    m.setElements(lowest);
    m.multiply(lowest);
    // Four products of 2^62 sum to 2^64, which wraps to 0.
    EXPECT_EQ(m.m_e[0], 0);
    Vmat shifted;
    shifted.translate(INT32_MAX, 0, 0);
    // Adding the translation wraps in 32 bits: 1 + INT32_MAX becomes INT32_MIN.
    EXPECT_EQ(transformed(shifted, 1, 0, 0).m_x, INT32_MIN);
}

// Rotations and translations touch only the columns they change: they must give exactly what the full
// product with their matrix gives, extreme elements and wrapped sums included.
TEST(VmatTest, RotationsAndTranslationsMatchTheFullProduct) {
    int32_t start[16];
    // Each element is (i + 1) times one odd constant modulo 2^32, giving large values of both
    // signs; elements 3 and 7 are then forced to the extremes.
    for (int i = 0; i < 16; ++i) start[i] = static_cast<int32_t>(0x9E3779B9u * static_cast<uint32_t>(i + 1));
    start[3] = INT32_MIN;
    start[7] = INT32_MAX;
    const int32_t angle = 0x1234, s = sinFixed(angle), c = cosFixed(angle);
    const int32_t x = 0x7FFF1234, y = -5, z = INT32_MIN;
    const int32_t one = kFixedOne;
    struct Case {
        const char* what;
        void (*apply)(Vmat&);
        int32_t matrix[16];
    };
    // Each matrix is row-major with the translation in elements 12 to 14, the layout the
    // row-vector products above imply.
    const Case cases[] = {
        {"x", [](Vmat& m) { m.rotateX(0x1234); }, {one, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, one}},
        {"y", [](Vmat& m) { m.rotateY(0x1234); }, {c, 0, s, 0, 0, one, 0, 0, -s, 0, c, 0, 0, 0, 0, one}},
        {"z", [](Vmat& m) { m.rotateZ(0x1234); }, {c, -s, 0, 0, s, c, 0, 0, 0, 0, one, 0, 0, 0, 0, one}},
        {"translate", [](Vmat& m) { m.translate(0x7FFF1234, -5, INT32_MIN); },
         {one, 0, 0, 0, 0, one, 0, 0, 0, 0, one, 0, x, y, z, one}},
    };
    for (const Case& k : cases) {
        Vmat quick, full;
        quick.setElements(start);
        full.setElements(start);
        k.apply(quick);
        // multiply appends the given matrix as the newest operation, which is where the quick
        // method's change goes too.
        full.multiply(k.matrix);
        EXPECT_TRUE(std::equal(quick.m_e, quick.m_e + 16, full.m_e)) << k.what;
    }
}

}  // namespace
}  // namespace korvane
