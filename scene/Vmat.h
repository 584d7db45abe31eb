// 4x4 fixed-point transform, row-major, points as row vectors; every appending operation post-multiplies.
#pragma once
#include <cstdint>

#include "runtime/Fixed.h"
#include "runtime/Vector.h"

namespace korvane {

// The 16 values live in m_e. The constructor sets them to the identity, and every operation below
// reads or rewrites them in place.
class Vmat : public V {
public:
    Vmat();

    // A wrapped 32-bit sum of the twelve elements outside the last column.
    virtual int32_t signature();
    virtual void multiply(const int32_t b[16]);
    virtual void setIdentity();
    virtual void multiplyMat(const Vmat* other);
    virtual void dump(const char* label);
    virtual void rotateVec(Vector* out, const Vector* in);
    virtual void rotateVecInPlace(Vector* v);
    // Applies the transpose of the upper-left 3x3, which undoes rotateVec while that part is a
    // pure rotation.
    virtual void unrotateVec(Vector* out, const Vector* in);
    virtual void rotateX(int32_t angle);
    virtual void rotateY(int32_t angle);
    virtual void rotateZ(int32_t angle);
    virtual void scale(int32_t factor);
    virtual void setMat(const Vmat* other);
    virtual void setElements(const int32_t e[16]);
    virtual void setRotationFrom(const Vmat* other);
    virtual void translate(int32_t x, int32_t y, int32_t z);
    virtual void transformPoint(Vector* out, const Vector* in);
    virtual void transformPointInPlace(Vector* v);

    // Element (row r, column c) is m_e[4 * r + c]; 12, 13 and 14 hold the offset that
    // transformPoint adds.
    int32_t m_e[16] = {};
};

}  // namespace korvane
