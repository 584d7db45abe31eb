// The 4x4 fixed-point transform: products, rotations from the sine table, point operations. Rotations and
// translations touch only the columns they change, with the same wrapped sums as the full product.
#include "scene/Vmat.h"

#include <cstring>

#include "runtime/String.h"

namespace korvane {

namespace {

constexpr int32_t kIdentity[16] = {kFixedOne, 0, 0, 0, 0, kFixedOne, 0, 0, 0, 0, kFixedOne, 0, 0, 0, 0, kFixedOne};

// One output component of a point operation: each product is shifted on its own, and the sum wraps
// like 32-bit adds instead of overflowing.
int32_t pointSum(int32_t x, int32_t y, int32_t z, int32_t a, int32_t b, int32_t c, int32_t offset) {
    return static_cast<int32_t>(static_cast<uint32_t>(mulFixed(x, a)) + static_cast<uint32_t>(mulFixed(y, b)) +
                                static_cast<uint32_t>(mulFixed(z, c)) + static_cast<uint32_t>(offset));
}

// An element of a product whose right-hand column holds at most the two entries a (in row i) and b (in row
// j): the full product's wrapped 64-bit sum, as every other term is zero.
int32_t twoTerms(int32_t x, int32_t a, int32_t y, int32_t b) {
    const uint64_t sum = static_cast<uint64_t>(int64_t{x} * a) + static_cast<uint64_t>(int64_t{y} * b);
    return static_cast<int32_t>(static_cast<int64_t>(sum) >> kFixedShift);
}

// The product with a rotation in the plane of axes i and j, given by its entries at (i, i), (j, i), (i, j)
// and (j, j): only columns i and j change, the others are multiplied by one.
void rotateColumns(int32_t e[16], int i, int j, int32_t ii, int32_t ji, int32_t ij, int32_t jj) {
    for (int r = 0; r < 4; ++r) {
        const int32_t a = e[4 * r + i], b = e[4 * r + j];
        e[4 * r + i] = twoTerms(a, ii, b, ji);
        e[4 * r + j] = twoTerms(a, ij, b, jj);
    }
}

}  // namespace

Vmat::Vmat() { std::memcpy(m_e, kIdentity, sizeof m_e); }

int32_t Vmat::signature() {
    uint32_t sum = 0;
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14}) sum += static_cast<uint32_t>(m_e[i]);
    return static_cast<int32_t>(sum);
}

void Vmat::multiply(const int32_t b[16]) {
    int32_t result[16];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Four extreme products can pass the 64-bit range; the sum wraps rather than overflowing.
            uint64_t sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += static_cast<uint64_t>(static_cast<int64_t>(m_e[4 * r + k]) * b[4 * k + c]);
            }
            result[4 * r + c] = static_cast<int32_t>(static_cast<int64_t>(sum) >> kFixedShift);
        }
    }
    std::memcpy(m_e, result, sizeof m_e);
}

void Vmat::setIdentity() { setElements(kIdentity); }

void Vmat::multiplyMat(const Vmat* other) { multiply(other->m_e); }

void Vmat::dump(const char* label) {
    printLine(label);
    for (int row = 0; row < 4; ++row) {
        Ref<StringBuffer> line = make<StringBuffer>();
        for (int column = 0; column < 4; ++column) {
            if (column > 0) line->appendChar(' ');
            line->append(m_e[4 * row + column] >> kFixedShift);
        }
        printLine(line->chars());
    }
}

void Vmat::rotateVec(Vector* out, const Vector* in) {
    const int32_t x = in->m_x, y = in->m_y, z = in->m_z;
    out->set(pointSum(x, y, z, m_e[0], m_e[4], m_e[8], 0), pointSum(x, y, z, m_e[1], m_e[5], m_e[9], 0),
             pointSum(x, y, z, m_e[2], m_e[6], m_e[10], 0));
}

void Vmat::rotateVecInPlace(Vector* v) { rotateVec(v, v); }

void Vmat::unrotateVec(Vector* out, const Vector* in) {
    const int32_t x = in->m_x, y = in->m_y, z = in->m_z;
    out->set(pointSum(x, y, z, m_e[0], m_e[1], m_e[2], 0), pointSum(x, y, z, m_e[4], m_e[5], m_e[6], 0),
             pointSum(x, y, z, m_e[8], m_e[9], m_e[10], 0));
}

void Vmat::rotateX(int32_t angle) {
    if (angle == 0) return;
    const int32_t s = sinFixed(angle), c = cosFixed(angle);
    rotateColumns(m_e, 1, 2, c, s, -s, c);
}

void Vmat::rotateY(int32_t angle) {
    if (angle == 0) return;
    const int32_t s = sinFixed(angle), c = cosFixed(angle);
    rotateColumns(m_e, 0, 2, c, -s, s, c);
}

void Vmat::rotateZ(int32_t angle) {
    if (angle == 0) return;
    const int32_t s = sinFixed(angle), c = cosFixed(angle);
    rotateColumns(m_e, 0, 1, c, s, -s, c);
}

void Vmat::scale(int32_t factor) {
    if (factor == kFixedOne) return;
    const int32_t m[16] = {factor, 0, 0, 0, 0, factor, 0, 0, 0, 0, factor, 0, 0, 0, 0, kFixedOne};
    multiply(m);
}

void Vmat::setMat(const Vmat* other) { setElements(other->m_e); }

void Vmat::setElements(const int32_t e[16]) { std::memmove(m_e, e, sizeof m_e); }

void Vmat::setRotationFrom(const Vmat* other) {
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) m_e[i] = other->m_e[i];
}

void Vmat::translate(int32_t x, int32_t y, int32_t z) {
    if (x == 0 && y == 0 && z == 0) return;
    // Column c gains the last column times the offset; the last column is multiplied by one.
    const int32_t offset[3] = {x, y, z};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) m_e[4 * r + c] = twoTerms(m_e[4 * r + c], kFixedOne, m_e[4 * r + 3], offset[c]);
    }
}

void Vmat::transformPoint(Vector* out, const Vector* in) {
    const int32_t x = in->m_x, y = in->m_y, z = in->m_z;
    out->set(pointSum(x, y, z, m_e[0], m_e[4], m_e[8], m_e[12]), pointSum(x, y, z, m_e[1], m_e[5], m_e[9], m_e[13]),
             pointSum(x, y, z, m_e[2], m_e[6], m_e[10], m_e[14]));
}

void Vmat::transformPointInPlace(Vector* v) { transformPoint(v, v); }

}  // namespace korvane
