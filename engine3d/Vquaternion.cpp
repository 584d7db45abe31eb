// Quaternion arithmetic: every product is 64-bit, shifted right by 15 and truncated.
#include "engine3d/Vquaternion.h"

namespace korvane {

namespace {

int32_t P(int32_t a, int32_t b) { return mulFixed(a, b); }

// Doubles through unsigned arithmetic, so a result past the 32-bit range wraps rather than being
// undefined.
int32_t twice(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) << 1); }

}  // namespace

void Vquaternion::addQuaternion(const Vquaternion* q) {
    m_w = wrapAdd(m_w, q->m_w);
    m_x = wrapAdd(m_x, q->m_x);
    m_y = wrapAdd(m_y, q->m_y);
    m_z = wrapAdd(m_z, q->m_z);
}

void Vquaternion::toMatrix(Vmat* m) {
    const int32_t w = m_w, x = m_x, y = m_y, z = m_z;
    const int32_t ww = P(w, w), xx = P(x, x), yy = P(y, y), zz = P(z, z);
    int32_t* e = m->m_e;
    // The diagonal uses the squares of all four parts, so the whole matrix is scaled by the
    // quaternion's squared length; it is a pure rotation only for a unit quaternion.
    e[0] = ww + xx - yy - zz;
    e[1] = twice(P(x, y) - P(w, z));
    e[2] = twice(P(w, y) + P(x, z));
    e[4] = twice(P(w, z) + P(x, y));
    e[5] = ww + yy - xx - zz;
    e[6] = twice(P(y, z) - P(w, x));
    e[8] = twice(P(x, z) - P(w, y));
    e[9] = twice(P(w, x) + P(y, z));
    e[10] = ww + zz - xx - yy;
}

// Sets w to minus the dot product of p's vector part with v, and the vector part to pw times v
// plus p's vector part crossed with v.
void Vquaternion::mulVector(const Vquaternion* p, const Vector* v) {
    const int32_t pw = p->m_w, px = p->m_x, py = p->m_y, pz = p->m_z;
    const int32_t vx = v->m_x, vy = v->m_y, vz = v->m_z;
    set(-(P(px, vx) + P(py, vy) + P(pz, vz)), P(pw, vx) + P(py, vz) - P(pz, vy),
        P(pw, vy) + P(pz, vx) - P(px, vz), P(pw, vz) + P(px, vy) - P(py, vx));
}

void Vquaternion::scaleBy(int32_t k) { set(P(m_w, k), P(m_x, k), P(m_y, k), P(m_z, k)); }

void Vquaternion::normalize() {
    const int64_t sum = static_cast<int64_t>(m_w) * m_w + static_cast<int64_t>(m_x) * m_x +
                        static_cast<int64_t>(m_y) * m_y + static_cast<int64_t>(m_z) * m_z;
    const int32_t root = sqrt15(sum >> kFixedShift);
    // A length that rounds below one raw unit leaves the quaternion as it is, which also keeps the
    // division below from dividing by zero.
    if (root < 1) return;
    // 0x40000000 / root is the reciprocal of root with 15 fraction bits: for example, a root of
    // 0x10000 gives 0x4000.
    scaleBy(0x40000000 / root);
}

void Vquaternion::discard(Ref<Vquaternion>) {}

void Vquaternion::set(int32_t w, int32_t x, int32_t y, int32_t z) {
    m_w = w;
    m_x = x;
    m_y = y;
    m_z = z;
}

void Vquaternion::setEuler(uint32_t a1, uint32_t a2, uint32_t a3) {
    // Sine and cosine of half of each angle.
    auto half = [](uint32_t a, int32_t& s, int32_t& c) {
        const int32_t h = static_cast<int32_t>((a >> 1) & 0x7FFF);  // higher bits do not change a sine
        s = sinFixed(h);
        c = sinFixed(h + kQuarterTurn);
    };
    int32_t s1, c1, s2, c2, s3, c3;
    half(a1, s1, c1);
    half(a2, s2, c2);
    half(a3, s3, c3);
    // These are four half-angle products that the components below share.
    const int32_t g = P(s1, s3), h = P(c1, c3), b = P(c3, s1), a = P(c1, s3);
    set(P(s2, g) + P(h, c2), P(h, s2) - P(c2, g), P(s2, b) + P(c2, a), P(c2, b) - P(s2, a));
}

}  // namespace korvane
