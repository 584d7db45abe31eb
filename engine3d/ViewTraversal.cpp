// The per-frame walk of the 3D view's tree: world matrices, screen rectangles and depths, with change
// detection so that a still node under a still camera costs nothing and dirties nothing.
#include <algorithm>

#include "engine3d/V3dView.h"

namespace korvane {

namespace {

uint32_t wrap(int32_t v) { return static_cast<uint32_t>(v); }

bool is3dNode(const Vsprite* node) {
    return node->m_model || node->m_world || (node->m_firstChild && node->m_firstChild->m_model);
}

// value * focal / z for a value at camera depth z, as the projection scales it.
int32_t projectScale(int32_t z, int32_t focal, int32_t value) {
    const int64_t k = ((int64_t{1} << 45) / z) * focal;
    return static_cast<int32_t>(static_cast<int64_t>(static_cast<uint64_t>(k) * static_cast<uint64_t>(int64_t{value})) >> 30);
}

// Screen bounds of the eight box corners, or none when the box is beyond the far limit or wholly nearer
// than the near plane; the largest corner depth goes to maxZ.
bool projectBox(V3dView& view, V3dModel* model, Vmat* world, int32_t bounds[4], int32_t& maxZ) {
    const int32_t length = model->vertexArrayLength();
    if (length < 8) return false;
    view.transformVertices(model, world, length - 8, length);
    const ProjectedVertices& p = projectedVertices();
    int32_t near = 0;
    int32_t minX = 0x7FFFFFFF, minY = 0x7FFFFFFF, maxX = static_cast<int32_t>(0x80000000), maxY = maxX;
    maxZ = static_cast<int32_t>(0x80000001);
    for (int32_t i = length - 8; i < length; ++i) {
        maxZ = std::max(maxZ, p.z[i]);
        if (p.z[i] < kNearPlane) {
            ++near;
        } else if (p.z[i] > view.m_far) {
            return false;
        } else {
            minX = std::min(minX, p.sx[i]);
            maxX = std::max(maxX, p.sx[i]);
            minY = std::min(minY, p.sy[i]);
            maxY = std::max(maxY, p.sy[i]);
        }
    }
    if (minX >= maxX || minY >= maxY || near >= 8) return false;
    bounds[0] = minX >> kFixedShift;
    bounds[1] = minY >> kFixedShift;
    bounds[2] = ceilFixed(maxX);
    bounds[3] = ceilFixed(maxY);
    return true;
}

void placeModelNode(V3dView& view, Vsprite* node, V3dModel* model, Vmat* world) {
    const int32_t sig = static_cast<int32_t>(wrap(world->signature()) + wrap(view.m_centerY) + wrap(view.m_height) + wrap(view.m_width));
    if (sig == node->m_signature) return;
    node->m_signature = sig;
    int32_t bounds[4];
    int32_t maxZ = 0;
    if (projectBox(view, model, world, bounds, maxZ)) {
        node->m_depth = maxZ;
        if (!node->setBounds(bounds[0], bounds[1], bounds[2], bounds[3])) node->invalidate();
    } else {
        node->m_depth = 0;
        node->setBounds(0, 0, 0, 0);
    }
    // A group node, such as a vehicle made of parts, sorts by its model children.
    if (node->m_parent) node->m_parent->m_depth = node->m_depth;
}

void placePictureNode(V3dView& view, Vsprite* node, Vmat* world) {
    const uint32_t sum = wrap(world->signature()) + wrap(node->m_picture) * 0x800000u + wrap(node->m_scale) +
                         wrap(node->m_alpha) + wrap(view.m_centerY) + wrap(view.m_height) + wrap(view.m_width);
    const int32_t sig = static_cast<int32_t>(sum);
    if (sig == node->m_signature) return;
    const int32_t z = world->m_e[14];
    if (z <= kNearPlane || z >= view.m_far) {
        // The old picture must go from the screen too.
        node->invalidate();
        node->m_left = node->m_right = 0;
    } else {
        node->m_depth = z;
        node->invalidate();
        node->computeBounds(view.m_centerX + projectScale(z, view.m_focal, world->m_e[12]),
                            view.m_centerY - projectScale(z, view.m_focal, world->m_e[13]),
                            projectScale(z, view.m_focal, node->m_scale));
        node->invalidate();
    }
    node->m_signature = sig;
}

}  // namespace

void V3dView::traverse(Vsprite* first, Vmat* parent) {
    for (Vsprite* node = first; node != nullptr; node = node->m_next) {
        V3dModel* model = modelOf(node);
        if (!is3dNode(node)) {
            node->place(0, 0, kFixedOne);
            continue;
        }
        if (!node->m_world) node->m_world = make<Vmat>();
        Vmat* world = node->m_world;
        world->setMat(node);
        world->translate(node->m_x3, node->m_y3, node->m_z3);
        world->multiplyMat(parent);
        if (model != nullptr) {
            placeModelNode(*this, node, model, world);
        } else if (node->m_picture != -1) {
            placePictureNode(*this, node, world);
        }
        if (node->m_firstChild && (model != nullptr || node->m_width == 0)) traverse(node->m_firstChild, world);
    }
}

}  // namespace korvane
