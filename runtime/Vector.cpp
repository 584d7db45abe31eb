// Vector arithmetic in 15-bit fixed point: sums, scaling, dot and cross products, lengths, normals.
#include "runtime/Vector.h"

#include <algorithm>
#include <cstdlib>

namespace korvane {

namespace {

// Widening before the multiply means the product of two int32_t values cannot overflow.
int64_t mul(int32_t a, int32_t b) { return static_cast<int64_t>(a) * b; }
bool outside30Bits(int64_t v) { return v < -(int64_t{1} << 30) || v > (int64_t{1} << 30); }
int32_t magnitude(int32_t v) { return v < 0 ? -v : v; }

}  // namespace

void Vector::add(int32_t dx, int32_t dy, int32_t dz) {
    m_x += dx;
    m_y += dy;
    m_z += dz;
}

void Vector::addVector(const Vector* v) { add(v->m_x, v->m_y, v->m_z); }

void Vector::cross(const Vector* a, const Vector* b) {
    const int32_t x = mulFixed(a->m_y, b->m_z) - mulFixed(a->m_z, b->m_y);
    const int32_t y = mulFixed(a->m_z, b->m_x) - mulFixed(a->m_x, b->m_z);
    const int32_t z = mulFixed(a->m_x, b->m_y) - mulFixed(a->m_y, b->m_x);
    set(x, y, z);
}

// Takes the exact 64-bit cross product, then halves all three parts together until each is within
// ±2^30. Equal shifts keep the direction, and normalize then sets the length. Components near 2^40
// need about ten halvings.
void Vector::normalOf(const Vector* a, const Vector* b) {
    int64_t x = mul(a->m_y, b->m_z) - mul(a->m_z, b->m_y);
    int64_t y = mul(a->m_z, b->m_x) - mul(a->m_x, b->m_z);
    int64_t z = mul(a->m_x, b->m_y) - mul(a->m_y, b->m_x);
    while (outside30Bits(x) || outside30Bits(y) || outside30Bits(z)) {
        x >>= 1;
        y >>= 1;
        z >>= 1;
    }
    set(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z));
    normalize();
}

// Shifting the dividend first keeps the quotient in fixed units; s == 0 leaves the vector
// unchanged.
void Vector::divide(int32_t s) {
    if (s == 0) return;
    m_x = static_cast<int32_t>((static_cast<int64_t>(m_x) << kFixedShift) / s);
    m_y = static_cast<int32_t>((static_cast<int64_t>(m_y) << kFixedShift) / s);
    m_z = static_cast<int32_t>((static_cast<int64_t>(m_z) << kFixedShift) / s);
}

// Keeps only the low 32 bits of dot64.
int32_t Vector::dot(const Vector* v) { return static_cast<int32_t>(dot64(v)); }

int64_t Vector::dot64(const Vector* v) {
    return (mul(m_x, v->m_x) + mul(m_y, v->m_y) + mul(m_z, v->m_z)) >> kFixedShift;
}

bool Vector::equalsVector(const Vector* v) { return m_x == v->m_x && m_y == v->m_y && m_z == v->m_z; }

// Shifted once, so the sum of squared fixed values comes back in fixed units.
int64_t Vector::lengthSquared() { return (mul(m_x, m_x) + mul(m_y, m_y) + mul(m_z, m_z)) >> kFixedShift; }

int32_t Vector::length() { return sqrt15(lengthSquared()); }

// The largest magnitude plus a quarter of each of the others: (300, 400, 0) gives 400 + 75 + 0 =
// 475, where the true length is 500.
int32_t Vector::approxLength() {
    int32_t m[3] = {magnitude(m_x), magnitude(m_y), magnitude(m_z)};
    std::sort(m, m + 3);
    return m[2] + (m[1] >> 2) + (m[0] >> 2);
}

void Vector::addScaled(const Vector* v, int32_t s) {
    add(mulFixed(v->m_x, s), mulFixed(v->m_y, s), mulFixed(v->m_z, s));
}

void Vector::scale(int32_t s) { set(mulFixed(m_x, s), mulFixed(m_y, s), mulFixed(m_z, s)); }

void Vector::negate() { set(-m_x, -m_y, -m_z); }

// A length of 0 or 1 gives the zero vector, so divide is never passed 0.
void Vector::normalize() {
    const int32_t n = length();
    if (n > 1) {
        divide(n);
    } else {
        set(0, 0, 0);
    }
}

void Vector::discard(Ref<Vector>) {}

void Vector::setVector(const Vector* v) { set(v->m_x, v->m_y, v->m_z); }

void Vector::subVector(const Vector* v) { add(-v->m_x, -v->m_y, -v->m_z); }

}  // namespace korvane
