// Drawing one model node: the faces of its projection that turn towards the camera go to the rasterizer,
// last first.
#include <algorithm>

#include "engine3d/ProjectedModels.h"

namespace korvane {

namespace {

// What the rasterizer reads of a material: its bound texels, or its colour when it has none.
RasterTexture textureOf(const V3dMaterial* material) {
    RasterTexture texture;
    texture.colour = material->m_color;
    const V3dTexture* t = material->m_texture;
    if (t == nullptr || t->m_pixels.empty()) return texture;
    texture.texels = t->m_pixels.data();
    texture.repeatShift = t->m_repeatShift;
    const int32_t n = t->m_sizeLog2;
    // A size that its texels cannot hold addresses the first texel only.
    texture.sizeLog2 = (n >= 0 && n < 15 && t->m_pixels.length() >= (1 << (2 * n))) ? n : 0;
    return texture;
}

// The splitter's first test drops a face whose pixel bounds miss the clip rectangle; done here, before
// the corners are gathered, it spares the faces of a node that lie in other strips or rectangles.
bool missesClip(const VisibleFace& face, const RasterTarget& target) {
    return face.right < target.clipLeft || face.left >= target.clipRight || face.bottom < target.clipTop ||
           face.top >= target.clipBottom;
}

// Hands faces to the rasterizer, looking their material's texture up when it changes.
class FaceDrawer {
public:
    FaceDrawer(const RasterTarget& target, const V3dModel* model, const ProjectedVertices& p)
        : m_target(target), m_model(model), m_p(p) {}

    void draw(const VisibleFace& face) {
        if (face.material != m_materialIndex) {
            const V3dMaterial* material = materialAt(face.material);
            if (material == nullptr) return;
            m_materialIndex = face.material;
            m_texture = textureOf(material);
        }
        renderTriangle(m_target, m_texture, corner(face, 0), corner(face, 1), corner(face, 2));
    }

private:
    RasterCorner corner(const VisibleFace& face, int32_t c) const {
        const int32_t v = face.vertex[c];
        return RasterCorner{m_p.x[v],  m_p.y[v],  m_p.z[v],  m_model->m_tu[v] << kFixedShift,
                            m_model->m_tv[v] << kFixedShift, m_p.sx[v], m_p.sy[v], m_p.w[v],
                            m_model->m_shade[face.corner[c]] << 8};
    }

    const RasterTarget& m_target;
    const V3dModel* m_model;
    const ProjectedVertices& m_p;
    int32_t m_materialIndex = -1;
    RasterTexture m_texture;
};

// Whether the clip rectangle holds the node's whole screen rectangle: then the node is most likely drawn
// only once in the pass.
bool holdsNode(const RasterTarget& target, const Vsprite* node) {
    return target.clipLeft <= node->m_left && node->m_right <= target.clipRight && target.clipTop <= node->m_top &&
           node->m_bottom <= target.clipBottom;
}

void drawListedFaces(const RasterTarget& target, const V3dModel* model, const ProjectedModel& projected) {
    FaceDrawer drawer(target, model, projected.vertices);
    for (int32_t k = 0; k < projected.faceCount; ++k) {
        const VisibleFace& face = projected.faces[k];
        if (!missesClip(face, target)) drawer.draw(face);
    }
}

// A node drawn whole at its first drawing in a pass has its faces walked directly; a node drawn in parts
// (across strips or rectangles) gets its face list, which spares each part the faces outside it.
int32_t drawProjected(const RasterTarget& target, const Vsprite* node, const V3dModel* model,
                      ProjectedModel& projected) {
    FaceDrawer drawer(target, model, projected.vertices);
    if (projected.draws++ == 0 && holdsNode(target, node)) {
        return forEachFacingFace(model, projected.vertices, [&](const VisibleFace& face) { drawer.draw(face); });
    }
    if (!projected.listed) listVisibleFaces(model, projected);
    drawListedFaces(target, model, projected);
    return projected.lastMaterial;
}

}  // namespace

void V3dView::drawModel(Vsprite* node, int32_t l, int32_t t, int32_t r, int32_t b) {
    V3dModel* model = modelOf(node);
    if (model == nullptr || !node->m_world || model->m_vertexCount <= 0) return;
    if (m_drawingInParts) {
        drawModelPart(node, model, l, t, r, b);
        return;
    }
    m_clipLeft = l;
    m_clipTop = t;
    m_clipRight = r;
    m_clipBottom = b;
    ProjectedModel& projected = projectModel(*this, node, model);
    const RasterTarget target = rasterTargetOf(*this);
    if (target.clipLeft >= target.clipRight || target.clipTop >= target.clipBottom) return;
    const int32_t lastMaterial = drawProjected(target, node, model, projected);
    if (lastMaterial >= 0) m_material = materialAt(lastMaterial);
}

// A part of the area, on a drawing thread: the faces the game thread listed, clipped to the part. Nothing of
// the view or the projection changes.
void V3dView::drawModelPart(Vsprite* node, const V3dModel* model, int32_t l, int32_t t, int32_t r, int32_t b) const {
    const ProjectedModel* projected = findProjection(*this, node, model);
    if (projected == nullptr || !projected->listed) return;
    const RasterTarget target = rasterTargetOf(*this, l, t, r, b);
    if (target.clipLeft >= target.clipRight || target.clipTop >= target.clipBottom) return;
    drawListedFaces(target, model, *projected);
}

}  // namespace korvane
