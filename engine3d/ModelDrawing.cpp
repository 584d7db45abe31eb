// Drawing one model node: its vertices are transformed and its faces handed to the rasterizer, last first.
#include "engine3d/ModelRegistry.h"
#include "engine3d/V3dView.h"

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

}  // namespace

void V3dView::drawModel(Vsprite* node, int32_t l, int32_t t, int32_t r, int32_t b) {
    V3dModel* model = modelOf(node);
    if (model == nullptr || !node->m_world || model->m_vertexCount <= 0) return;
    m_clipLeft = l;
    m_clipTop = t;
    m_clipRight = r;
    m_clipBottom = b;
    transformVertices(model, node->m_world, 0, model->m_vertexCount);
    const RasterTarget target = rasterTargetOf(*this);
    if (target.clipLeft >= target.clipRight || target.clipTop >= target.clipBottom) return;
    const ProjectedVertices& p = projectedVertices();
    const ShortArray* faces[3] = {&model->m_faceV0, &model->m_faceV1, &model->m_faceV2};
    const V3dMaterial* current = nullptr;
    int32_t currentIndex = -1;
    V3dMaterial* material = nullptr;
    RasterTexture texture;
    for (int32_t i = model->faceCount() - 1; i >= 0; --i) {
        // A model kept from an earlier file may index past the present material table.
        const int32_t materialIndex = model->m_faceMaterial[i];
        if (materialIndex != currentIndex) material = materialAt(materialIndex), currentIndex = materialIndex;
        if (material == nullptr) continue;
        if (material != current) {
            current = material;
            texture = textureOf(material);
            m_material = material;
        }
        const int32_t raw[3] = {(*faces[0])[i], (*faces[1])[i], (*faces[2])[i]};
        const int32_t v[3] = {model->resolve(raw[0]), model->resolve(raw[1]), model->resolve(raw[2])};
        // A projected face turned away is dropped here, before its corners are gathered.
        if (p.w[v[0]] != kNotProjected && p.w[v[1]] != kNotProjected && p.w[v[2]] != kNotProjected &&
            screenCross(p.sx[v[0]], p.sy[v[0]], p.sx[v[1]], p.sy[v[1]], p.sx[v[2]], p.sy[v[2]]) >= 0)
            continue;
        const auto corner = [&](int k) {
            return RasterCorner{p.x[v[k]],  p.y[v[k]],  p.z[v[k]], model->m_tu[v[k]] << kFixedShift,
                                model->m_tv[v[k]] << kFixedShift,  p.sx[v[k]], p.sy[v[k]], p.w[v[k]],
                                model->m_shade[raw[k]] << 8};
        };
        renderTriangle(target, texture, corner(0), corner(1), corner(2));
    }
}

}  // namespace korvane
