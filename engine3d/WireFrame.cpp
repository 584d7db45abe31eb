// Wire-frame helpers: front-facing triangle outlines in black.
#include <algorithm>
#include <cstdlib>

#include "engine3d/V3dView.h"

namespace korvane {

void V3dView::drawWireTriangle(const WirePoint& p1, const WirePoint& p2, const WirePoint& p3) {
    if (p1.w == kNotProjected || p2.w == kNotProjected || p3.w == kNotProjected) return;
    if (screenCross(p1.sx, p1.sy, p2.sx, p2.sy, p3.sx, p3.sy) >= 0) return;
    drawLine(p1.sx, p1.sy, p2.sx, p2.sy);
    drawLine(p2.sx, p2.sy, p3.sx, p3.sy);
    drawLine(p3.sx, p3.sy, p1.sx, p1.sy);
}

void V3dView::drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const RasterTarget target = rasterTargetOf(*this);
    const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
    // One step per pixel along the longer axis; a line longer than the screen is not worth drawing.
    const int64_t steps = std::max(std::llabs(dx), std::llabs(dy)) >> kFixedShift;
    if (steps > 0x10000) return;
    for (int64_t i = 0; i <= steps; ++i) {
        const int64_t x = (x0 + (steps > 0 ? dx * i / steps : 0)) >> kFixedShift;
        const int64_t y = (y0 + (steps > 0 ? dy * i / steps : 0)) >> kFixedShift;
        if (x < target.clipLeft || x >= target.clipRight || y < target.clipTop || y >= target.clipBottom) continue;
        target.pixels[y * target.width + x] = 0;
    }
}

}  // namespace korvane
