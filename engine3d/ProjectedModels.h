// Model nodes as the current drawing pass projected them: the vertices in camera and screen space and, for
// a node drawn more than once in the pass, the faces that turn towards the camera with their pixel bounds.
// A node drawn in several strips or dirty rectangles is thus transformed and culled once a pass.
#pragma once
#include <climits>
#include <cstdint>

#include "engine3d/ModelRegistry.h"
#include "engine3d/V3dView.h"

namespace korvane {

// A face to draw and the pixel columns and rows its corners reach (ceilings of their extremes), as the
// triangle splitter's first test reads them; a face with a corner behind the near plane reaches everywhere.
struct VisibleFace {
    int32_t left = INT_MIN, top = INT_MIN, right = INT_MAX, bottom = INT_MAX;
    int32_t material = 0;
    int16_t corner[3] = {};  // as the face names them: the shade is kept per corner
    int16_t vertex[3] = {};  // the real vertices of the corners
};

struct ProjectedModel {
    ProjectedVertices vertices;
    int32_t draws = 0;  // in this pass
    bool listed = false;
    Array<VisibleFace> faces;  // back to front: the last face first, as the model is drawn
    int32_t faceCount = 0;
    int32_t lastMaterial = -1;  // material index of the last face drawn with a material, or -1
};

// How many projections are kept: more model nodes than a battle shows at once. Beyond that some are
// projected again, which costs only time (and drawing in parts is not done).
constexpr int32_t kProjectionSlots = 64;

// The node's model projected by the view in this pass; the view's transformVertices does the work the
// first time the node is met in the pass.
ProjectedModel& projectModel(V3dView& view, const Vsprite* node, V3dModel* model);
// The projection this pass made of the node's model, or null; changes nothing, so threads may ask at once.
const ProjectedModel* findProjection(const V3dView& view, const Vsprite* node, const V3dModel* model);
// Fills the projection's face list.
void listVisibleFaces(const V3dModel* model, ProjectedModel& projected);
// A new pass: the camera or the nodes may have moved since the last one.
void startProjectionPass();
// Sizes the kept projections for models of up to `vertices` vertices and `faces` faces, so drawing never
// grows them.
void reserveProjectedModels(int32_t vertices, int32_t faces);
void releaseProjectedModels();

// Calls visit(face) for every face with a material that is not turned away, last first, with its corners
// filled in (not its bounds); returns the material index of the last face with a material, or -1.
template <class Visit>
int32_t forEachFacingFace(const V3dModel* model, const ProjectedVertices& p, Visit&& visit) {
    int32_t lastMaterial = -1;
    int32_t currentIndex = -1;
    const V3dMaterial* material = nullptr;
    for (int32_t i = model->faceCount() - 1; i >= 0; --i) {
        // A model kept from an earlier file may index past the present material table.
        const int32_t materialIndex = model->m_faceMaterial[i];
        if (materialIndex != currentIndex) material = materialAt(materialIndex), currentIndex = materialIndex;
        if (material == nullptr) continue;
        lastMaterial = materialIndex;
        const int32_t raw[3] = {model->m_faceV0[i], model->m_faceV1[i], model->m_faceV2[i]};
        const int32_t v[3] = {model->resolve(raw[0]), model->resolve(raw[1]), model->resolve(raw[2])};
        // A projected face turned away is dropped here, before its corners are gathered.
        if (p.w[v[0]] != kNotProjected && p.w[v[1]] != kNotProjected && p.w[v[2]] != kNotProjected &&
            screenCross(p.sx[v[0]], p.sy[v[0]], p.sx[v[1]], p.sy[v[1]], p.sx[v[2]], p.sy[v[2]]) >= 0)
            continue;
        VisibleFace face;
        face.material = materialIndex;
        for (int32_t c = 0; c < 3; ++c) {
            face.corner[c] = static_cast<int16_t>(raw[c]);
            face.vertex[c] = static_cast<int16_t>(v[c]);
        }
        visit(face);
    }
    return lastMaterial;
}

}  // namespace korvane
