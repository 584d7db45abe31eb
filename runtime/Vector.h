// Three-component fixed-point vector object: positions, velocities, normals and scratch values.
#pragma once
#include <cstdint>

#include "runtime/Fixed.h"

namespace korvane {

// Components are public fixed-point values. The changing operations work on this vector in place
// and read other vectors through pointers, which must not be null.
class Vector : public V {
public:
    Vector() = default;
    Vector(int32_t x, int32_t y, int32_t z) : m_x(x), m_y(y), m_z(z) {}

    // Not virtual, so every caller writes the three fields directly.
    void set(int32_t x, int32_t y, int32_t z) {
        m_x = x;
        m_y = y;
        m_z = z;
    }

    virtual void add(int32_t dx, int32_t dy, int32_t dz);
    virtual void addVector(const Vector* v);
    virtual void cross(const Vector* a, const Vector* b);
    virtual void normalOf(const Vector* a, const Vector* b);
    virtual void divide(int32_t s);
    virtual int32_t dot(const Vector* v);
    virtual int64_t dot64(const Vector* v);
    virtual bool equalsVector(const Vector* v);
    virtual int64_t lengthSquared();
    virtual int32_t length();
    virtual int32_t approxLength();
    virtual void addScaled(const Vector* v, int32_t s);
    virtual void scale(int32_t s);
    virtual void negate();
    virtual void normalize();
    virtual void discard(Ref<Vector> v);
    virtual void setVector(const Vector* v);
    virtual void subVector(const Vector* v);

    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_z = 0;
};

}  // namespace korvane
