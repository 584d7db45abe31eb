// A rigid mesh of textured triangles with 16-bit vertices, per-face materials and its bounding box
// in the last eight vertices.
#pragma once
#include <cstdint>

#include "runtime/Array.h"
#include "runtime/Fixed.h"
#include "runtime/String.h"

namespace korvane {

class V3dModel : public V {
public:
    V3dModel() = default;

    virtual void allocFaces(int32_t n);
    virtual void allocVertices(int32_t n);
    virtual void computeBox();
    virtual void scaleModel(int32_t k);
    virtual void setMount(int32_t x, int32_t y, int32_t z);

    int32_t faceCount() const { return m_faceV0.length(); }
    int32_t vertexArrayLength() const { return m_vx.length(); }
    // Real vertices plus alias corners: the range of corner indices.
    int32_t cornerCount() const { return m_vertexCount + m_alias.length(); }
    // The real vertex a corner index takes its position and texture coordinates from.
    int32_t resolve(int32_t corner) const { return corner < m_vertexCount ? corner : m_alias[corner - m_vertexCount]; }

    ShortArray m_faceV0;
    ShortArray m_faceV1;
    ShortArray m_faceV2;
    uint8_t m_noNormals = 0;
    ByteArray m_faceMaterial;
    ShortArray m_alias;
    uint8_t m_scaled = 0;
    ShortArray m_vx;
    ShortArray m_vy;
    ShortArray m_vz;
    ShortArray m_tu;
    ShortArray m_tv;
    int32_t m_scale = 0;
    int32_t m_mountX = 0;
    int32_t m_mountY = 0;
    int32_t m_mountZ = 0;
    int32_t m_lightCache[3] = {};
    int32_t m_vertexCount = 0;
    ShortArray m_nx;
    ShortArray m_ny;
    ShortArray m_nz;
    ShortArray m_shade;
    uint8_t m_shaded = 0;  // shaded from the light of its first drawing
    Ref<String> m_name;
    Ref<V3dModel> m_next;
};

// Builds the per-corner normals (smooth where corners share an index) and the zeroed shade array.
void computeNormals(V3dModel* model);

}  // namespace korvane
