// Per-corner normals: face normals summed per raw corner index, so shared indices smooth and alias
// corners keep the normals of their own faces (hard edges).
#include <algorithm>

#include "engine3d/ModelRegistry.h"
#include "runtime/Vector.h"

namespace korvane {

namespace {

int16_t clampShort(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Sums wrap (a corner shared by tens of thousands of faces) instead of overflowing.
void addWrapping(int32_t& sum, int32_t v) { sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(v)); }

bool flatShaded(const V3dModel* model) {
    if (model->m_noNormals) return true;
    if (model->faceCount() == 0) return false;
    const V3dMaterial* material = materialAt(model->m_faceMaterial[0]);
    return material != nullptr && material->m_flat;
}

void cornerPosition(const V3dModel* model, int32_t corner, Vector* out) {
    const int32_t v = model->resolve(corner);
    out->set(model->m_vx[v], model->m_vy[v], model->m_vz[v]);
}

// Unit normal of face i from its edges (a - b) x (c - b), positions with 15 fraction bits.
void faceNormal(const V3dModel* model, int32_t i, Vector* normal) {
    Vector a, b, c;
    cornerPosition(model, model->m_faceV0[i], &a);
    cornerPosition(model, model->m_faceV1[i], &b);
    cornerPosition(model, model->m_faceV2[i], &c);
    a.subVector(&b);
    c.subVector(&b);
    a.set(a.m_x << kFixedShift, a.m_y << kFixedShift, a.m_z << kFixedShift);
    c.set(c.m_x << kFixedShift, c.m_y << kFixedShift, c.m_z << kFixedShift);
    normal->normalOf(&a, &c);
}

}  // namespace

void computeNormals(V3dModel* model) {
    const int32_t corners = model->cornerCount();
    model->m_nx = allocShort(corners);
    model->m_ny = allocShort(corners);
    model->m_nz = allocShort(corners);
    model->m_shade = allocShort(corners);
    if (flatShaded(model)) {
        for (int32_t j = 0; j < corners; ++j) model->m_ny[j] = 0x7FFF;
        return;
    }
    IntArray count = allocInt(corners), sumX = allocInt(corners), sumY = allocInt(corners), sumZ = allocInt(corners);
    Vector n;
    for (int32_t i = model->faceCount() - 1; i >= 0; --i) {
        faceNormal(model, i, &n);
        for (int32_t corner : {model->m_faceV0[i], model->m_faceV1[i], model->m_faceV2[i]}) {
            addWrapping(sumX[corner], n.m_x);
            addWrapping(sumY[corner], n.m_y);
            addWrapping(sumZ[corner], n.m_z);
            ++count[corner];
        }
    }
    for (int32_t j = 0; j < corners; ++j) {
        if (count[j] == 0) {
            model->m_ny[j] = 0x7FFF;
            continue;
        }
        n.set(sumX[j], sumY[j], sumZ[j]);
        if (count[j] > 1) n.set(sumX[j] / count[j], sumY[j] / count[j], sumZ[j] / count[j]);
        n.normalize();
        model->m_nx[j] = clampShort(n.m_x);
        model->m_ny[j] = clampShort(n.m_y);
        model->m_nz[j] = clampShort(n.m_z);
    }
}

}  // namespace korvane
