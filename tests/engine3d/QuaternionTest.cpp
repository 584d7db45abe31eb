// Quaternion arithmetic: identity, Euler angles, normalisation, products and the matrix it writes.
#include <gtest/gtest.h>

#include "engine3d/Vquaternion.h"
#include "runtime/Runtime.h"

namespace korvane {
namespace {

struct Quat {
    int32_t w, x, y, z;
};

Quat of(const Vquaternion& q) { return {q.m_w, q.m_x, q.m_y, q.m_z}; }

void expectNear(Quat q, Quat want, int32_t tolerance) {
    EXPECT_NEAR(q.w, want.w, tolerance);
    EXPECT_NEAR(q.x, want.x, tolerance);
    EXPECT_NEAR(q.y, want.y, tolerance);
    EXPECT_NEAR(q.z, want.z, tolerance);
}

class QuaternionTest : public ::testing::Test {
protected:
    void SetUp() override { resetRuntime(); }
};

TEST_F(QuaternionTest, NewQuaternionWritesTheIdentityBlockAndLeavesTheRest) {
    Ref<Vquaternion> q = make<Vquaternion>();
    Ref<Vmat> m = make<Vmat>();
    for (int i = 0; i < 16; ++i) m->m_e[i] = 7;
    q->toMatrix(m);
    const int32_t want[16] = {0x8000, 0, 0, 7, 0, 0x8000, 0, 7, 0, 0, 0x8000, 7, 7, 7, 7, 7};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m->m_e[i], want[i]) << "element " << i;
}

TEST_F(QuaternionTest, EulerAngles) {
    Ref<Vquaternion> q = make<Vquaternion>();
    q->setEuler(0, 0, 0);
    expectNear(of(*q), {32765, 0, 0, 0}, 0);
    q->setEuler(16384, 0, 0);
    expectNear(of(*q), {0, 0, 0, 32768}, 8);
    // An extra full turn gives the same rotation with the opposite sign.
    q->setEuler(3000, 0, 0);
    const Quat a = of(*q);
    q->setEuler(3000 + 32768, 0, 0);
    expectNear(of(*q), {-a.w, -a.x, -a.y, -a.z}, 2);  // truncation of negative products
}

TEST_F(QuaternionTest, EulerOrderIsXThenYThenZ) {
    // A quarter turn about x, then one about y: the block is the column-vector matrix Ry * Rx, which is
    // what Vmat's rotateY followed by rotateX lays out.
    Ref<Vquaternion> q = make<Vquaternion>();
    q->setEuler(0, 8192, 8192);
    Ref<Vmat> m = make<Vmat>();
    q->toMatrix(m);
    Ref<Vmat> want = make<Vmat>();
    want->rotateY(8192);
    want->rotateX(8192);
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_NEAR(m->m_e[i], want->m_e[i], 16) << "element " << i;
}

TEST_F(QuaternionTest, Normalize) {
    Ref<Vquaternion> q = make<Vquaternion>();
    q->set(0, 0, 0, 0);
    q->normalize();
    expectNear(of(*q), {0, 0, 0, 0}, 0);
    q->set(0x10000, 0, 0, 0);
    q->normalize();
    expectNear(of(*q), {0x8000, 0, 0, 0}, 0);
    q->set(30000, 20000, -10000, 5000);
    q->normalize();
    const int64_t length = int64_t{q->m_w} * q->m_w + int64_t{q->m_x} * q->m_x + int64_t{q->m_y} * q->m_y + int64_t{q->m_z} * q->m_z;
    EXPECT_NEAR(static_cast<double>(length) / (1 << 30), 1.0, 0.001);
}

// Records every assignment, to show that mulVector and scaleBy store through set.
class CountingQuaternion : public Vquaternion {
public:
    void set(int32_t w, int32_t x, int32_t y, int32_t z) override {
        ++m_sets;
        Vquaternion::set(w, x, y, z);
    }
    int m_sets = 0;
};

TEST_F(QuaternionTest, ProductsAndSumsGoThroughSet) {
    Ref<CountingQuaternion> d = make<CountingQuaternion>();
    Ref<Vquaternion> identity = make<Vquaternion>();
    Ref<Vector> v = make<Vector>(1000, -2000, 3000);
    d->mulVector(identity, v);
    expectNear(of(*d), {0, 1000, -2000, 3000}, 0);
    d->scaleBy(0x4000);
    expectNear(of(*d), {0, 500, -1000, 1500}, 0);
    EXPECT_EQ(d->m_sets, 2);
    identity->addQuaternion(d);
    expectNear(of(*identity), {0x8000, 500, -1000, 1500}, 0);
}

}  // namespace
}  // namespace korvane
