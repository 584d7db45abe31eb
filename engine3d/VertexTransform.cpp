// Vertex transform and projection into the shared arrays, and the one-time shading of a model.
#include <cstdlib>

#include "engine3d/V3dView.h"

namespace korvane {

namespace {

constexpr int32_t kNearPlane = 0x10000;
// Change of the light vector (sum of component differences) that makes the shades stale.
constexpr int32_t kLightTolerance = 512;

ProjectedVertices g_projected;

int32_t wrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t wrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

void grow(IntArray& array, int32_t length) {
    if (array.length() >= length) return;
    IntArray bigger = allocInt(length);
    for (int32_t i = 0; i < array.length(); ++i) bigger[i] = array[i];
    array = std::move(bigger);
}

// Shades from the camera-space light of this frame against the model-space normals, kept for the
// model's life: 0 facing the light, -16384 at right angles, -32768 facing away.
void shadeModel(V3dModel* model, const Vector* light) {
    const int32_t lx = light->m_x, ly = light->m_y, lz = light->m_z;
    int32_t* cache = model->m_lightCache;
    if (std::abs(lx - cache[0]) + std::abs(ly - cache[1]) + std::abs(lz - cache[2]) <= kLightTolerance) return;
    cache[0] = lx;
    cache[1] = ly;
    cache[2] = lz;
    for (int32_t j = model->cornerCount() - 1; j >= 0; --j) {
        const int32_t dot = wrapAdd(wrapAdd(wrapMul(model->m_nx[j], lx), wrapMul(model->m_ny[j], ly)), wrapMul(model->m_nz[j], lz));
        const int32_t d = dot >> 15;
        model->m_shade[j] = static_cast<int16_t>(0xC000 - (d >> 1));
    }
}

}  // namespace

ProjectedVertices& projectedVertices() { return g_projected; }

void releaseProjectedVertices() { g_projected = ProjectedVertices(); }

void reserveProjectedVertices(int32_t vertices) {
    ProjectedVertices& p = g_projected;
    for (IntArray* array : {&p.x, &p.y, &p.z, &p.sx, &p.sy, &p.w}) grow(*array, vertices);
}

void V3dView::transformVertices(V3dModel* model, Vmat* world, int32_t first, int32_t end) {
    ProjectedVertices& p = g_projected;
    reserveProjectedVertices(end);
    const int32_t s = model->m_scale;
    const int32_t* m = world->m_e;
    for (int32_t i = first; i < end; ++i) {
        const int32_t x = model->m_vx[i], y = model->m_vy[i], z = model->m_vz[i];
        const int32_t rx = wrapAdd(wrapAdd(wrapMul(x, m[0]), wrapMul(y, m[4])), wrapMul(z, m[8]));
        const int32_t ry = wrapAdd(wrapAdd(wrapMul(x, m[1]), wrapMul(y, m[5])), wrapMul(z, m[9]));
        const int32_t rz = wrapAdd(wrapAdd(wrapMul(x, m[2]), wrapMul(y, m[6])), wrapMul(z, m[10]));
        const int32_t cx = wrapAdd(m[12], mulShift64(rx, s, 30));
        const int32_t cy = wrapAdd(m[13], mulShift64(ry, s, 30));
        const int32_t cz = wrapAdd(m[14], mulShift64(rz, s, 30));
        p.x[i] = cx;
        p.y[i] = cy;
        p.z[i] = cz;
        if (cz < kNearPlane) {
            p.w[i] = kNotProjected;
            continue;
        }
        const int64_t q = (int64_t{1} << 45) / cz;
        const int64_t k = q * m_focal;
        p.w[i] = static_cast<int32_t>(q);
        p.sx[i] = wrapAdd(m_centerX, mulShift64(k, cx, 30));
        p.sy[i] = wrapAdd(m_centerY, -mulShift64(k, cy, 30));
    }
    // Models read from the model file come with their normals; others get them here.
    if (first == 0 && !model->m_shaded) {
        if (model->m_nx.empty()) computeNormals(model);
        shadeModel(model, m_light);
        model->m_shaded = 1;
    }
}

}  // namespace korvane
