// A scene node that moves in the physics world: position, velocity, cubic drag, a swept ground box and a
// rolling orientation. Every moving game object derives from it.
#pragma once
#include <cstdint>

#include "engine3d/Vquaternion.h"
#include "runtime/Vector.h"
#include "scene/Vsprite.h"

namespace korvane {

// Vertical acceleration of a falling object: about -5.5 world units per physics second squared.
constexpr int32_t kGravity = -359834;
// Physics time: 1.0 (32768) is 1024 ms, so a millisecond is 32.
constexpr int32_t kPhysicsTicksPerMs = 32;

// Approximate ground distance: 0.94 times the larger plus 0.41 times the smaller of |dx| and |dz|; far
// apart points saturate instead of overflowing.
int32_t octagonalDistance(int64_t dx, int64_t dz);

class Vphob : public Vsprite {
public:
    Vphob();

    virtual void prepareForces();
    // Velocity response at a contact with unit normal n; returns 1 when it changed the velocity.
    virtual int32_t bounce(int32_t nx, int32_t ny, int32_t nz, int32_t restitution, int32_t friction);
    // Both collision hooks return the part of the sub-step that may stand.
    virtual int32_t collideWorld(int32_t dt);
    virtual int32_t collide(Vphob* other, int32_t dt);
    virtual int32_t passValue(int32_t value);
    // Takes the object's part tree apart when the world is cleared (parts and parent hold each other);
    // it releases no reference count.
    virtual void release();
    virtual int32_t distanceTo(Vphob* other);
    virtual Ref<Vector> getPos();
    virtual void afterStep();
    virtual bool tick(int32_t dt);
    virtual void setPos(int32_t x, int32_t y, int32_t z);
    virtual void setVel(int32_t x, int32_t y, int32_t z);
    virtual void restore();
    virtual void save();
    virtual void integrate(int32_t dt);
    virtual void spin(int32_t dt);

    // Every vector and quaternion is made once here, so a physics step allocates nothing.
    Ref<Vector> m_accel;
    Ref<Vector> m_spinAxis;
    Ref<Vector> m_contactNormal;
    Ref<Vector> m_contactTangent;
    Ref<Vector> m_forceScratch;
    int32_t m_gravity = kGravity;
    int32_t m_rollRate = 0;
    Ref<Vphob> m_nextInWorld;
    int32_t m_groundContacts = 0;
    Ref<Vector> m_pos;
    Ref<Vector> m_prevPos;
    Ref<Vquaternion> m_orientation;
    Ref<Vquaternion> m_spinDelta;
    int32_t m_radius = 0;
    int32_t m_speed = 0;
    Ref<Vector> m_normalImpulse;
    Ref<Vector> m_tangentImpulse;
    Ref<Vector> m_vel;
    Ref<Vector> m_prevVel;
    int32_t m_minX = 0;
    int32_t m_minZ = 0;
    int32_t m_maxX = 0;
    int32_t m_maxZ = 0;
};

}  // namespace korvane
