// A physical object on its own: drag, rest, integration and undo, swept boxes, contact response, rolling.
#include <gtest/gtest.h>

#include "physics/Vphob.h"

namespace korvane {
namespace {

// Checks all three components of a fixed-point vector, so a failure names the axis that differs.
void expectVector(const Vector* v, int32_t x, int32_t y, int32_t z) {
    EXPECT_EQ(v->m_x, x);
    EXPECT_EQ(v->m_y, y);
    EXPECT_EQ(v->m_z, z);
}

TEST(VphobTest, DragGrowsWithTheCubeOfTheSpeed) {
    Ref<Vphob> object = make<Vphob>();
    // Gravity is switched off so the acceleration holds drag alone: x opposes the velocity and y
    // stays 0.
    object->m_gravity = 0;
    object->setVel(262144, 0, 0);  // 4 units per second: factor (4 << 16)^2 >> 28 = 256
    object->prepareForces();
    // With y and z at zero, the speed is just the x velocity, 262144.
    EXPECT_EQ(object->m_speed, 262144);
    // The drag points against the +x motion. Going from -2048 at this speed to -16384 at twice the
    // speed is the factor of 8 that a cube gives.
    expectVector(object->m_accel, -2048, 0, 0);
    object->setVel(524288, 0, 0);  // twice the speed, eight times the drag
    object->prepareForces();
    expectVector(object->m_accel, -16384, 0, 0);
}

TEST(VphobTest, SlowObjectComesToRestAndOnlyGravityActs) {
    Ref<Vphob> object = make<Vphob>();
    // Both components are small, and default gravity stays on.
    object->setVel(16000, 0, 3000);
    object->prepareForces();
    // prepareForces zeroes the velocity outright instead of applying drag. Only the kGravity term
    // on y is left in the acceleration.
    expectVector(object->m_vel, 0, 0, 0);
    expectVector(object->m_accel, 0, kGravity, 0);
}

TEST(VphobTest, ObjectWithoutGravityAtRestStaysExactlyInPlace) {
    Ref<Vphob> object = make<Vphob>();
    object->m_gravity = 0;
    object->setPosition3(123456, -789, 4242);
    // Ten full forces, save, integrate cycles at rest and without gravity must not move the
    // position by even one raw unit, so any drift in integration would show up here.
    for (int i = 0; i < 10; ++i) {
        object->prepareForces();
        object->save();
        object->integrate(512);
    }
    EXPECT_EQ(object->m_x3, 123456);
    EXPECT_EQ(object->m_y3, -789);
    EXPECT_EQ(object->m_z3, 4242);
}

TEST(VphobTest, RestoreUndoesAnIntegration) {
    Ref<Vphob> object = make<Vphob>();
    object->setPosition3(1000, 2000, 3000);
    object->setVel(300000, 10000, -200000);
    object->prepareForces();
    object->save();
    object->integrate(512);
    // This guards that the integration really moved the object; otherwise the restore checks below
    // would pass trivially.
    EXPECT_NE(object->m_x3, 1000);
    object->restore();
    EXPECT_EQ(object->m_x3, 1000);
    EXPECT_EQ(object->m_y3, 2000);
    EXPECT_EQ(object->m_z3, 3000);
    // Restore brings back both the m_x3 fields and m_pos, and also the velocity that integrate had
    // changed.
    expectVector(object->m_pos, 1000, 2000, 3000);
    expectVector(object->m_vel, 300000, 10000, -200000);
}

TEST(VphobTest, SweptBoxCoversTheWholeMoveAndTheRadius) {
    Ref<Vphob> object = make<Vphob>();
    object->m_gravity = 0;
    object->m_radius = 100;
    object->setPosition3(5000, 0, 7000);
    object->save();
    // At rest the box is the position plus or minus the radius: 5000 ± 100 on x and 7000 ± 100 on
    // z.
    object->integrate(512);
    EXPECT_EQ(object->m_minX, 4900);
    EXPECT_EQ(object->m_maxX, 5100);
    EXPECT_EQ(object->m_minZ, 6900);
    EXPECT_EQ(object->m_maxZ, 7100);

    object->setVel(65536, 0, -65536);  // 1024 raw on each axis in a 16 ms sub-step
    object->save();
    // The box spans the start and end of the move, widened by the radius. On x the start edge
    // stays at 4900 and the far edge becomes 5000 + 1024 + 100 = 6124. On z the box grows down to
    // 5876.
    object->integrate(512);
    EXPECT_EQ(object->m_minX, 4900);
    EXPECT_EQ(object->m_maxX, 5000 + 1024 + 100);
    EXPECT_EQ(object->m_minZ, 7000 - 1024 - 100);
    EXPECT_EQ(object->m_maxZ, 7100);
}

TEST(VphobTest, BounceReflectsWithRestitutionAndIgnoresSeparatingContacts) {
    Ref<Vphob> object = make<Vphob>();
    object->setVel(0, 65536, 0);
    // The velocity along the normal is positive, so the contact is separating: bounce returns 0
    // and leaves the velocity untouched.
    EXPECT_EQ(object->bounce(0, kFixedOne, 0, 16384, 0), 0);
    expectVector(object->m_vel, 0, 65536, 0);

    object->setVel(0, -65536, 0);
    // An approaching contact returns 1, and the normal speed of 65536 comes back reflected at half
    // size, 32768 upward.
    EXPECT_EQ(object->bounce(0, kFixedOne, 0, 16384, 0), 1);
    expectVector(object->m_vel, 0, 32768, 0);
}

TEST(VphobTest, BounceFrictionActsAgainstTheSlidingDirection) {
    Ref<Vphob> object = make<Vphob>();
    object->setVel(65536, -65536, 0);
    // With the fourth argument 0 the normal component is removed with no rebound. The fifth
    // argument, 16384, halves the sliding speed, and the tangent points along -x, against the
    // slide.
    EXPECT_EQ(object->bounce(0, kFixedOne, 0, 0, 16384), 1);
    expectVector(object->m_contactTangent, -kFixedOne, 0, 0);
    expectVector(object->m_vel, 32768, 0, 0);
}

TEST(VphobTest, SpinRollsOnlyWhenMovingOnTheGround) {
    Ref<Vphob> object = make<Vphob>();
    object->m_rollRate = kFixedOne;
    object->setVel(0, -100000, 0);
    // A velocity straight down gives no roll: the axes and the quaternion stay at identity.
    object->spin(512);
    EXPECT_EQ(object->m_e[0], kFixedOne);
    EXPECT_EQ(object->m_e[5], kFixedOne);
    EXPECT_EQ(object->m_orientation->m_w, kFixedOne);

    object->setVel(65536, 0, 0);
    // Motion along x with no vertical speed rolls the object: the quaternion gains a z part and
    // m_e[0] drops below one.
    object->spin(512);
    EXPECT_NE(object->m_orientation->m_z, 0);
    EXPECT_LT(object->m_e[0], kFixedOne);
}

TEST(VphobTest, DistanceIsTheOctagonalGroundDistance) {
    Ref<Vphob> a = make<Vphob>();
    Ref<Vphob> b = make<Vphob>();
    a->setPosition3(0, 0, 0);
    b->setPosition3(-30000, 999999, 40000);
    // The y offset of 999999 is ignored. The smaller ground component, 30000, is scaled by 13434
    // and the larger, 40000, by 30842, and the two are added, so the result is symmetric.
    EXPECT_EQ(a->distanceTo(b), mulFixed(30000, 13434) + mulFixed(40000, 30842));
    EXPECT_EQ(b->distanceTo(a), a->distanceTo(b));
}

}  // namespace
}  // namespace korvane
