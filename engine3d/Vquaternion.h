// Orientation of a physical object as a fixed-point unit quaternion (15 fraction bits).
#pragma once
#include <cstdint>

#include "runtime/Fixed.h"
#include "runtime/Vector.h"
#include "scene/Vmat.h"

namespace korvane {

class Vquaternion : public V {
public:
    Vquaternion() = default;

    virtual void addQuaternion(const Vquaternion* q);
    // Writes the rotation into the upper-left 3x3 block of m; the other elements stay.
    virtual void toMatrix(Vmat* m);
    // This = p (x) (0, v).
    virtual void mulVector(const Vquaternion* p, const Vector* v);
    virtual void scaleBy(int32_t k);
    virtual void normalize();
    virtual void discard(Ref<Vquaternion> q);
    virtual void set(int32_t w, int32_t x, int32_t y, int32_t z);
    // Rotation by a2 about x, then a3 about y, then a1 about z.
    virtual void setEuler(uint32_t a1, uint32_t a2, uint32_t a3);

    int32_t m_w = kFixedOne;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_z = 0;
};

}  // namespace korvane
