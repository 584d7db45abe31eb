// The 3D view's set-up: size and projection, the frame's camera, and model nodes.
#include "engine3d/V3dView.h"

#include <algorithm>

#include "engine3d/ModelRegistry.h"
#include "engine3d/ProjectedModels.h"

namespace korvane {

V3dView::V3dView() : m_light(make<Vector>()), m_scratch(make<Vector>()) { m_world = make<Vmat>(); }

// Only records the requested size. It is applied at once only when the view has never been sized
// (m_width is 0); otherwise it waits for a later applySize call.
void V3dView::setSize(int32_t width, int32_t height) {
    if (width == m_width && height == m_height) return;
    m_requestWidth = width;
    m_requestHeight = height;
    if (m_width == 0) applySize();
}

// Returns false when the request already matches the current size. Otherwise it recomputes the
// focal length and the centre, and reallocates the depth buffer with one entry per pixel.
bool V3dView::applySize() {
    if (m_requestWidth == m_width && m_requestHeight == m_height) return false;
    Viewport::setSize(m_requestWidth, m_requestHeight);
    const int32_t w = m_width, h = m_height;
    m_focal = ((std::min(w, h) >> 1) * 0x1C000) >> kFixedShift;
    m_centerY = h * m_horizon;
    m_centerX = w << 14;
    m_depthLow = allocShort(m_pixels.length());
    return true;
}

void V3dView::setHorizon(int32_t fraction) {
    m_horizon = fraction;
    // Recomputed at once from the current height, so a horizon change takes effect without
    // resizing.
    m_centerY = m_height * fraction;
}

void V3dView::dispose() {
    Viewport::dispose();
    releaseProjectedVertices();
    releaseProjectedModels();
    m_depthLow.reset();
}

namespace {

// Translates by the negated camera position, then turns by yaw and then pitch, so the world is
// moved around a camera fixed at the origin. The light points straight down in the world and is
// turned into camera space together with the scene.
void buildCamera(V3dView& view) {
    // z is mirrored so that camera space has +z pointing forward.
    static constexpr int32_t kMirrorZ[16] = {kFixedOne, 0, 0, 0, 0, kFixedOne, 0, 0, 0, 0, -kFixedOne, 0, 0, 0, 0, kFixedOne};
    if (!view.m_world) view.m_world = make<Vmat>();
    Vmat* camera = view.m_world;
    camera->setIdentity();
    camera->translate(-view.m_x3, -view.m_y3, -view.m_z3);
    camera->rotateY(view.m_angleY);
    camera->rotateX(view.m_pitch);
    camera->multiply(kMirrorZ);
    view.m_light->set(0, -kFixedOne, 0);
    camera->rotateVecInPlace(view.m_light);
}

// Takes every direct child out and adds it again, which orders them farthest first.
void sortChildren(V3dView& view) {
    // Each node's next link is read into a Ref before its links are cleared. That keeps the rest
    // of the list reachable, and add receives a fully detached node.
    Ref<Vsprite> node = view.m_firstChild;
    view.m_firstChild = nullptr;
    while (node) {
        Ref<Vsprite> next = node->m_next;
        node->m_next = nullptr;
        node->m_parent = nullptr;
        view.add(node);
        node = next;
    }
}

}  // namespace

// The projection pass must start before the camera is built and the children are traversed with
// it. Re-sorting happens only when the traversal left dirty nodes.
void V3dView::place(int32_t, int32_t, int32_t) {
    startProjectionPass();
    buildCamera(*this);
    traverse(m_firstChild, m_world);
    if (m_dirtyCount != 0) sortChildren(*this);
}

// The size goes through the request fields and applySize, so the other view's focal length and
// centre are derived again. When the sizes already match, applySize does nothing and the copied
// m_centerY stays.
void V3dView::copyCamera(V3dView* other) {
    other->m_x3 = m_x3;
    other->m_y3 = m_y3;
    other->m_z3 = m_z3;
    other->m_angleY = m_angleY;
    other->m_pitch = m_pitch;
    other->m_horizon = m_horizon;
    other->m_centerY = m_centerY;
    other->m_requestWidth = m_width;
    other->m_requestHeight = m_height;
    other->applySize();
}

void V3dView::setModel(const char* name, Vsprite* node) { node->m_model = findModel(name); }

Ref<Vsprite> V3dView::newModelNode(const char* name) {
    Ref<Vsprite> node = make<Vsprite>();
    setModel(name, node);
    return node;
}

RasterTarget rasterTargetOf(const V3dView& view) {
    return rasterTargetOf(view, view.m_clipLeft, view.m_clipTop, view.m_clipRight, view.m_clipBottom);
}

// Rows come from the shorter of the two buffers. For example, a width of 320 with 64000 entries in
// each gives 200 rows, and a width of 0 gives 0 rows.
RasterTarget rasterTargetOf(const V3dView& view, int32_t l, int32_t t, int32_t r, int32_t b) {
    RasterTarget target;
    target.pixels = reinterpret_cast<uint32_t*>(view.m_pixels.data());
    target.depthLow = reinterpret_cast<uint16_t*>(view.m_depthLow.data());
    target.width = view.m_width;
    // The clip never reaches past what the pixel and depth buffers hold.
    const int32_t rows = view.m_width > 0 ? std::min(view.m_pixels.length(), view.m_depthLow.length()) / view.m_width : 0;
    target.clipLeft = std::max(l, 0);
    target.clipTop = std::max(t, 0);
    target.clipRight = std::min(r, view.m_width);
    target.clipBottom = std::min(b, rows);
    target.focal = view.m_focal;
    target.centerX = view.m_centerX;
    target.centerY = view.m_centerY;
    return target;
}

}  // namespace korvane
