// The terrain view's children: camera change detection in place, perspective placement of the child
// pictures standing on the ground, and their drawing over the terrain with the depth test.
#include <algorithm>

#include "engine3d/Vterrain.h"

namespace korvane {

namespace {

// Projected depths below this value leave a child with an empty rectangle in projectSprite.
constexpr int32_t kNearest = 0x40001;
// Projected depths above this value also leave a child with an empty rectangle.
constexpr int32_t kFarthest = 0x2FFFFFF;

// Adds in unsigned arithmetic so that overflow wraps modulo 2^32 instead of being signed overflow.
int32_t wrappingSum(std::initializer_list<int32_t> values) {
    uint32_t sum = 0;
    for (int32_t v : values) sum += static_cast<uint32_t>(v);
    return static_cast<int32_t>(sum);
}

}  // namespace

// Sums the child's position, picture and angles. Changes that cancel out, such as m_x3 going up by
// 5 while m_y3 goes down by 5, give the same signature, and such a change is not reprojected.
int32_t Vterrain::childSignature(const Vsprite* child) const {
    return wrappingSum({child->m_z3, child->m_y3, child->m_x3, child->m_picture, child->m_angleX, child->m_angleZ,
                        child->m_angleY});
}

// Compares a sum of the camera and size fields with the stored one. If it is unchanged, only
// children whose own signature moved are redone. Otherwise the view's bounds are rebuilt, the
// whole area is invalidated, and every child is reprojected.
void Vterrain::place(int32_t x, int32_t y, int32_t scale) {
    const int32_t signature = wrappingSum({m_horizonRow, m_z3, m_y3, m_x3, m_height, m_width, m_angleY});
    if (signature == m_signature) {
        for (Vsprite* child = m_firstChild; child != nullptr; child = child->m_next) {
            const int32_t own = childSignature(child);
            if (own == child->m_signature) continue;
            child->m_signature = own;
            // Invalidating both before and after the projection repaints the child's old rectangle
            // and its new one.
            child->invalidate();
            projectSprite(child);
            child->invalidate();
        }
        return;
    }
    m_signature = signature;
    computeBounds(x, y, scale);
    m_render = 1;
    invalidateRect(m_left, m_top, m_right, m_bottom);
    for (Vsprite* child = m_firstChild; child != nullptr; child = child->m_next) {
        // Storing the signature here lets a later place with the same camera skip this child while
        // it stays unchanged.
        child->m_signature = childSignature(child);
        projectSprite(child);
    }
}

// Turns the child's offset from the camera by m_sin and m_cos into a forward depth and a sideways
// distance. Both are then scaled by k, which is inversely proportional to depth. Doubling the
// depth halves k, so the child's size and its distance from the screen centre both halve.
void Vterrain::projectSprite(Vsprite* child) {
    const int32_t dx = child->m_x3 - m_x3;
    const int32_t dz = m_z3 - child->m_z3;
    const int32_t depth = mulFixed(m_sin, dx) + mulFixed(m_cos, dz);
    const int32_t across = mulFixed(m_cos, dx) - mulFixed(m_sin, dz);
    if (depth < kNearest || depth > kFarthest) {
        // An empty rectangle makes drawSprites skip the child, because the clipped left is never
        // less than the clipped right.
        child->m_left = child->m_top = child->m_right = child->m_bottom = 0;
        return;
    }
    // Depth is at least kNearest at this point, so the division can never be by zero.
    const int64_t k = (static_cast<int64_t>(m_focal) << 30) / depth;
    const int32_t screenX =
        static_cast<int32_t>(((across * k) >> kFixedShift) + static_cast<int64_t>(m_width) * (kFixedOne / 2));
    const int32_t screenY = static_cast<int32_t>(static_cast<int64_t>(m_horizonRow) * kFixedOne -
                                                 ((static_cast<int64_t>(child->m_y3 - m_y3) * k) >> kFixedShift));
    child->computeBounds(screenX, screenY, static_cast<int32_t>((child->m_scale * k) >> kFixedShift));
    child->setDepth(depth);
}

void Vterrain::drawSprites(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r,
                           int32_t b) {
    for (Vsprite* child = m_firstChild; child != nullptr; child = child->m_next) {
        // Children with no picture set, and children that carry a model, are not drawn by this
        // loop.
        if (!child->m_pictures || child->m_model) continue;
        // Clips the child's rectangle to the requested area. The depth is handed down without its
        // fraction bits, for the picture's depth test.
        const int32_t cl = std::max(l, child->m_left), ct = std::max(t, child->m_top);
        const int32_t cr = std::min(r, child->m_right), cb = std::min(b, child->m_bottom);
        if (cl >= cr || ct >= cb) continue;
        child->m_pictures->drawPicture(child->m_picture, pixels, stride, rows, cl, ct, cr, cb, child->m_drawX,
                                       child->m_drawY, child->m_drawScale, child->m_depth >> kFixedShift,
                                       child->m_alpha);
    }
}

}  // namespace korvane
