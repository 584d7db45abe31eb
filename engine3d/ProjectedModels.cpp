// The projections of the model nodes met in the current drawing pass, kept in a few slots taken in turn.
#include "engine3d/ProjectedModels.h"

#include <algorithm>

namespace korvane {

namespace {

constexpr int32_t kSlots = kProjectionSlots;

// What a kept projection was made from: besides the pass, the node's matrix and the camera are compared,
// so drawing without a new pass after the view changed still projects afresh.
struct ProjectionKey {
    const V3dView* view = nullptr;
    const Vsprite* node = nullptr;
    const V3dModel* model = nullptr;
    int32_t pass = -1;
    int32_t matrix[16] = {};
    int32_t focal = 0, centerX = 0, centerY = 0;

    bool operator==(const ProjectionKey&) const = default;
};

struct Slot {
    ProjectionKey key;
    ProjectedModel projected;
};

Slot g_slots[kSlots];
int32_t g_nextSlot = 0;
int32_t g_pass = 0;

template <class T>
void reserve(Array<T>& array, int32_t length) {
    if (array.length() < length) array = Array<T>::create(length);
}

void reserveVertices(ProjectedVertices& vertices, int32_t length) {
    for (IntArray* array : {&vertices.x, &vertices.y, &vertices.z, &vertices.sx, &vertices.sy, &vertices.w})
        reserve(*array, length);
}

ProjectionKey keyOf(const V3dView& view, const Vsprite* node, const V3dModel* model) {
    ProjectionKey key;
    key.view = &view;
    key.node = node;
    key.model = model;
    key.pass = g_pass;
    std::copy_n(node->m_world->m_e, 16, key.matrix);
    key.focal = view.m_focal;
    key.centerX = view.m_centerX;
    key.centerY = view.m_centerY;
    return key;
}

// The first `count` vertices the view's transform left in the shared arrays.
void keepVertices(ProjectedVertices& kept, int32_t count) {
    const ProjectedVertices& p = projectedVertices();
    reserveVertices(kept, count);
    const IntArray* from[] = {&p.x, &p.y, &p.z, &p.sx, &p.sy, &p.w};
    IntArray* to[] = {&kept.x, &kept.y, &kept.z, &kept.sx, &kept.sy, &kept.w};
    for (int32_t k = 0; k < 6; ++k) std::copy_n(from[k]->data(), count, to[k]->data());
}

// Fills in the face's pixel bounds; false when the splitter would drop it in any clip rectangle (no width
// or no height).
bool boundFace(const ProjectedVertices& p, VisibleFace& face) {
    const int32_t v[3] = {face.vertex[0], face.vertex[1], face.vertex[2]};
    if (p.w[v[0]] == kNotProjected || p.w[v[1]] == kNotProjected || p.w[v[2]] == kNotProjected) return true;
    const int32_t sx[3] = {p.sx[v[0]], p.sx[v[1]], p.sx[v[2]]};
    const int32_t sy[3] = {p.sy[v[0]], p.sy[v[1]], p.sy[v[2]]};
    face.left = ceilFixed(std::min({sx[0], sx[1], sx[2]}));
    face.right = ceilFixed(std::max({sx[0], sx[1], sx[2]}));
    face.top = ceilFixed(std::min({sy[0], sy[1], sy[2]}));
    face.bottom = ceilFixed(std::max({sy[0], sy[1], sy[2]}));
    return face.left != face.right && face.top != face.bottom;
}

}  // namespace

ProjectedModel& projectModel(V3dView& view, const Vsprite* node, V3dModel* model) {
    const ProjectionKey key = keyOf(view, node, model);
    for (Slot& slot : g_slots) {
        if (slot.key == key) return slot.projected;
    }
    Slot& slot = g_slots[g_nextSlot];
    g_nextSlot = (g_nextSlot + 1) % kSlots;
    view.transformVertices(model, node->m_world, 0, model->m_vertexCount);
    keepVertices(slot.projected.vertices, model->m_vertexCount);
    slot.projected.draws = 0;
    slot.projected.listed = false;
    slot.key = key;
    return slot.projected;
}

const ProjectedModel* findProjection(const V3dView& view, const Vsprite* node, const V3dModel* model) {
    const ProjectionKey key = keyOf(view, node, model);
    for (const Slot& slot : g_slots) {
        if (slot.key == key) return &slot.projected;
    }
    return nullptr;
}

void listVisibleFaces(const V3dModel* model, ProjectedModel& projected) {
    reserve(projected.faces, model->faceCount());
    VisibleFace* faces = projected.faces.data();
    int32_t count = 0;
    projected.lastMaterial = forEachFacingFace(model, projected.vertices, [&](VisibleFace& face) {
        if (boundFace(projected.vertices, face)) faces[count++] = face;
    });
    projected.faceCount = count;
    projected.listed = true;
}

void startProjectionPass() { ++g_pass; }

void reserveProjectedModels(int32_t vertices, int32_t faces) {
    for (Slot& slot : g_slots) {
        reserveVertices(slot.projected.vertices, vertices);
        reserve(slot.projected.faces, faces);
    }
}

void releaseProjectedModels() {
    for (Slot& slot : g_slots) slot = Slot();
    ++g_pass;
}

}  // namespace korvane
