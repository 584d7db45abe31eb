// Drag, integration, swept boxes, contact response and rolling of a physical object.
#include "physics/Vphob.h"

#include <algorithm>

namespace korvane {

namespace {

// Below this squared-speed scale the drag factor is 0 and the object is brought to rest.
constexpr int32_t kDragShift = 28;

}  // namespace

// Gives a close estimate of ground distance without a square root, and works in 64 bits so large
// differences cannot overflow. For example, with dx = 3.0 and dz = 4.0, a = 4.0 and b = 3.0 give
// about 0.94 * 4 + 0.41 * 3 = 4.99, against a true distance of 5.
int32_t octagonalDistance(int64_t dx, int64_t dz) {
    const int64_t ax = dx < 0 ? -dx : dx;
    const int64_t az = dz < 0 ? -dz : dz;
    const int64_t a = std::max(ax, az);
    const int64_t b = std::min(ax, az);
    return static_cast<int32_t>(
        std::min<int64_t>(((b * 13434) >> kFixedShift) + ((a * 30842) >> kFixedShift), 0x7FFFFFFF));
}

Vphob::Vphob()
    : m_accel(make<Vector>()),
      m_spinAxis(make<Vector>()),
      m_contactNormal(make<Vector>()),
      m_contactTangent(make<Vector>()),
      m_forceScratch(make<Vector>()),
      m_pos(make<Vector>()),
      m_prevPos(make<Vector>()),
      m_orientation(make<Vquaternion>()),
      m_spinDelta(make<Vquaternion>()),
      m_normalImpulse(make<Vector>()),
      m_tangentImpulse(make<Vector>()),
      m_vel(make<Vector>()),
      m_prevVel(make<Vector>()) {}

void Vphob::prepareForces() {
    m_speed = m_vel->length();
    Vector* force = m_forceScratch;
    if (m_speed == 0) {
        force->set(0, m_gravity, 0);
    } else {
        // The product of two 15-fraction-bit speeds shifted right by 28 is zero once the speed
        // falls below 16384 (0.5). So any object slower than half a unit per physics second is
        // stopped outright rather than slowed.
        const int32_t k = static_cast<int32_t>((static_cast<int64_t>(m_speed) * m_speed) >> kDragShift);
        if (k != 0) {
            // The drag grows with the cube of the speed.
            force->set(mulFixed(-m_vel->m_x, k), mulFixed(-m_vel->m_y, k) + m_gravity, mulFixed(-m_vel->m_z, k));
        } else {
            m_vel->set(0, 0, 0);
            force->set(0, m_gravity, 0);
        }
    }
    // The acceleration is copied out, so the force scratch vector can be reused on the next call.
    m_accel->setVector(force);
}

int32_t Vphob::bounce(int32_t nx, int32_t ny, int32_t nz, int32_t restitution, int32_t friction) {
    Vector* n = m_contactNormal;
    n->set(nx, ny, nz);
    const int32_t vn = m_vel->dot(n);
    // A velocity that is not moving into the surface (vn >= 0) gets no response and no friction.
    if (vn >= 0) return 0;
    // Adding j along n cancels the incoming normal speed and sends back restitution times it. For
    // example, vn = -2.0 with restitution 0.5 gives j = 3.0 and an outgoing normal speed of +1.0.
    const int32_t j = mulFixed(-vn, restitution + kFixedOne);
    m_normalImpulse->set(mulFixed(nx, j), mulFixed(ny, j), mulFixed(nz, j));
    m_vel->addVector(m_normalImpulse);
    // Tangent = -((n x v) x n), the velocity's direction within the contact plane.
    const Vector* v = m_vel;
    const int32_t cx = mulFixed(ny, v->m_z) - mulFixed(nz, v->m_y);
    const int32_t cy = mulFixed(nz, v->m_x) - mulFixed(nx, v->m_z);
    const int32_t cz = mulFixed(nx, v->m_y) - mulFixed(ny, v->m_x);
    Vector* t = m_contactTangent;
    t->set(-(mulFixed(cy, nz) - mulFixed(cz, ny)), -(mulFixed(cz, nx) - mulFixed(cx, nz)),
           -(mulFixed(cx, ny) - mulFixed(cy, nx)));
    t->normalize();
    // Once the velocity has no part along the tangent, no friction impulse is applied.
    if (m_vel->dot(t) == 0) return 1;
    // The friction impulse grows with the normal impulse j, so a harder impact drags harder.
    const int32_t f = mulFixed(j, friction);
    m_tangentImpulse->set(mulFixed(t->m_x, f), mulFixed(t->m_y, f), mulFixed(t->m_z, f));
    m_vel->addVector(m_tangentImpulse);
    return 1;
}

// By default the world allows the whole sub-step.
int32_t Vphob::collideWorld(int32_t dt) { return dt; }

int32_t Vphob::collide(Vphob* other, int32_t dt) { return dt; }

int32_t Vphob::passValue(int32_t value) { return value; }

void Vphob::release() { removeAllDeep(); }

int32_t Vphob::distanceTo(Vphob* other) {
    return octagonalDistance(static_cast<int64_t>(m_x3) - other->m_x3, static_cast<int64_t>(m_z3) - other->m_z3);
}

Ref<Vector> Vphob::getPos() { return m_pos; }

void Vphob::afterStep() {}

// Vphysics removes the object from the world once this returns false, so an object without a
// parent leaves.
bool Vphob::tick(int32_t dt) { return hasParent(); }

void Vphob::setPos(int32_t x, int32_t y, int32_t z) { m_pos->set(x, y, z); }

void Vphob::setVel(int32_t x, int32_t y, int32_t z) { m_vel->set(x, y, z); }

// The node position is set again as well, so the drawn position matches the rewound m_pos.
void Vphob::restore() {
    m_pos->setVector(m_prevPos);
    setPosition3(m_pos->m_x, m_pos->m_y, m_pos->m_z);
    m_vel->setVector(m_prevVel);
}

void Vphob::save() {
    // The position is read back from the node, so any move made to the node between steps is kept.
    m_pos->set(m_x3, m_y3, m_z3);
    m_prevPos->setVector(m_pos);
    m_prevVel->setVector(m_vel);
}

void Vphob::integrate(int32_t dt) {
    Vector* v = m_vel;
    Vector* p = m_pos;
    // Velocity is updated first and the position then moves by the new velocity.
    v->set(v->m_x + mulFixed(m_accel->m_x, dt), v->m_y + mulFixed(m_accel->m_y, dt),
           v->m_z + mulFixed(m_accel->m_z, dt));
    p->set(wrapAdd(p->m_x, mulFixed(v->m_x, dt)), wrapAdd(p->m_y, mulFixed(v->m_y, dt)),
           wrapAdd(p->m_z, mulFixed(v->m_z, dt)));
    setPosition3(p->m_x, p->m_y, p->m_z);
    // A parked object's box wraps to an empty one (max below min), which overlaps nothing.
    const Vector* q = m_prevPos;
    // The box covers the whole sweep from the saved position to the new one, widened by the radius
    // in x and z.
    m_minX = wrapAdd(std::min(q->m_x, p->m_x), -m_radius);
    m_maxX = wrapAdd(std::max(q->m_x, p->m_x), m_radius);
    m_minZ = wrapAdd(std::min(q->m_z, p->m_z), -m_radius);
    m_maxZ = wrapAdd(std::max(q->m_z, p->m_z), m_radius);
}

void Vphob::spin(int32_t dt) {
    if (m_vel->m_x == 0 && m_vel->m_z == 0) return;
    // The spin axis is horizontal and at right angles to the ground velocity, so the object rolls
    // the way it moves.
    m_spinAxis->set(2 * mulFixed(-m_vel->m_z, m_rollRate), 0, 2 * mulFixed(m_vel->m_x, m_rollRate));
    m_spinDelta->mulVector(m_orientation, m_spinAxis);
    m_spinDelta->scaleBy(dt);
    m_orientation->addQuaternion(m_spinDelta);
    // Adding the delta changes the quaternion's length, so it is normalized before being written
    // to the node's matrix.
    m_orientation->normalize();
    m_orientation->toMatrix(this);
}

}  // namespace korvane
