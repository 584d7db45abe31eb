// From a pixel of the 3D view back to the world: the depth byte the terrain caster leaves, turned by the camera.
#include "engine3d/V3dView.h"

#include <algorithm>

#include "scene/Vmat.h"

namespace korvane {

void unprojectPixel(const V3dView& view, int32_t x, int32_t y, Vector* out) {
    const int64_t i = x + static_cast<int64_t>(y) * view.m_width;
    int32_t z = 0;
    if (x >= 0 && y >= 0 && x < view.m_width && i < view.m_pixels.length()) {
        z = pixelDepth(static_cast<uint32_t>(view.m_pixels[static_cast<int32_t>(i)]));
    }
    // A pixel without depth stands for half a unit away, as the depth byte's unit.
    if (z <= 0) z = kFixedOne;
    const int32_t focal = std::max(view.m_focal, 1);
    const int64_t dx = (static_cast<int64_t>(x) << kFixedShift) - view.m_centerX;
    const int64_t dy = (static_cast<int64_t>(y) << kFixedShift) - view.m_centerY;
    out->set(static_cast<int32_t>((dx * z / focal) >> kFixedShift),
             static_cast<int32_t>((-dy * z / focal) >> kFixedShift), -z);
    Ref<Vmat> turn = make<Vmat>();
    turn->setIdentity();
    turn->rotateY(view.m_angleY);
    turn->rotateX(view.m_pitch);
    turn->unrotateVec(out, out);
    out->set(out->m_x + view.m_x3, out->m_y + view.m_y3, out->m_z + view.m_z3);
}

}  // namespace korvane
