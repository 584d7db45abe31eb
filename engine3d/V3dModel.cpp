// Model storage, bounding box and scaling.
#include "engine3d/V3dModel.h"

#include <algorithm>

namespace korvane {

// All four face arrays share the length n, and faceCount reads it back from m_faceV0.
void V3dModel::allocFaces(int32_t n) {
    m_faceV0 = allocShort(n);
    m_faceV1 = allocShort(n);
    m_faceV2 = allocShort(n);
    m_faceMaterial = allocByte(n);
}

void V3dModel::allocVertices(int32_t n) {
    // The last eight vertex slots are kept for the bounding-box corners, so only n - 8 count as
    // real vertices.
    m_vertexCount = n - 8;
    m_tu = allocShort(n);
    m_tv = allocShort(n);
    m_vx = allocShort(n);
    m_vy = allocShort(n);
    m_vz = allocShort(n);
}

void V3dModel::computeBox() {
    const int32_t length = vertexArrayLength();
    // Arrays with fewer than eight entries have no room for the box corners, so they are left
    // untouched.
    if (length < 8) return;
    int32_t lo[3] = {32767, 32767, 32767};
    int32_t hi[3] = {-32768, -32768, -32768};
    // Only real vertices are scanned. With none, lo stays at 32767 and hi at -32768, and those
    // extremes are written into the corners.
    for (int32_t i = 0; i < length - 8; ++i) {
        const int32_t p[3] = {m_vx[i], m_vy[i], m_vz[i]};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
    // Corner c takes max where its bit (x: 4, y: 2, z: 1) is clear.
    for (int32_t c = 0; c < 8; ++c) {
        const int32_t i = length - 8 + c;
        // For example, corner 5 has bits 4 and 1 set, so it takes lo x, hi y and lo z.
        m_vx[i] = static_cast<int16_t>((c & 4) ? lo[0] : hi[0]);
        m_vy[i] = static_cast<int16_t>((c & 2) ? lo[1] : hi[1]);
        m_vz[i] = static_cast<int16_t>((c & 1) ? lo[2] : hi[2]);
    }
}

void V3dModel::scaleModel(int32_t k) {
    // Only the scale and the mount point are multiplied by k; the stored vertex coordinates stay
    // as they are.
    m_scale = mulFixed(m_scale, k);
    m_mountX = mulFixed(m_mountX, k);
    m_mountY = mulFixed(m_mountY, k);
    m_mountZ = mulFixed(m_mountZ, k);
    m_scaled = 1;
}

void V3dModel::setMount(int32_t x, int32_t y, int32_t z) {
    m_mountX = x;
    m_mountY = y;
    m_mountZ = z;
}

}  // namespace korvane
