// A dirty rectangle drawn by the platform's worker threads side by side. The leading run of the view's
// children that draw only from what is prepared beforehand on the game thread (the landscape's image and
// the models' projections) is drawn in bands, one band a part; what follows it in the tree's order
// (pictures, text, the heads-up display) is then drawn over the whole rectangle on the game thread.
// Every pixel comes out as the single-threaded drawing makes it: each part clips exactly.
#include <algorithm>

#include "engine3d/ProjectedModels.h"
#include "engine3d/V3dView.h"
#include "engine3d/Vterrain.h"
#include "scene/DirtyRects.h"

namespace korvane {

namespace {

// Rows of a band at least, so that a part's work outweighs handing it out.
constexpr int32_t kMinBandRows = 16;
// Bands per thread, so that a thread whose bands hold the models does not hold the others up.
constexpr int32_t kBandsPerThread = 3;

struct Area {
    int32_t l, t, r, b;
};

bool overlaps(const Vsprite* node, const Area& area) {
    return std::max(area.l, node->m_left) < std::min(area.r, node->m_right) &&
           std::max(area.t, node->m_top) < std::min(area.b, node->m_bottom);
}

// Whether the node and its subtree draw only models, or the landscape from its own image: the kinds of
// drawing that touch nothing shared once prepared.
bool drawsInParts(const Vsprite* node) {
    if (const auto* terrain = dynamic_cast<const Vterrain*>(node)) {
        return !terrain->m_pixels.empty() && terrain->m_firstChild == nullptr;
    }
    if (!node->m_model && node->m_width != 0) return false;  // a picture, fill, text or view of its own
    for (const Vsprite* child = node->m_firstChild; child != nullptr; child = child->m_next) {
        if (!drawsInParts(child)) return false;
    }
    return true;
}

}  // namespace

void V3dView::redraw(int32_t a, int32_t b) {
    if (host().workers().count() < 2) {
        Viewport::redraw(a, b);
        return;
    }
    if (!isRunning()) return;
    place(0, 0, kFixedOne);
    int32_t rects[4 * kMaxDirtyRects];
    const int32_t count = takeDirtyRects(rects);
    for (int32_t i = 0; i < count; i += 4) {
        int32_t l = rects[i], t = rects[i + 1], r = rects[i + 2], bottom = rects[i + 3];
        if (!clipToFrame(l, t, r, bottom)) continue;
        drawArea(reinterpret_cast<uint32_t*>(m_pixels.data()), frameRows(), l, t, r, bottom);
        presentFrameArea(l, t, r, bottom);
    }
}

// Prepares the subtree's drawing in the area on the game thread: the landscape's image rendered, each
// model met projected with its face list. False when there are more models than kept projections.
bool V3dView::prepareParts(Vsprite* node, int32_t l, int32_t t, int32_t r, int32_t b, int32_t& models) {
    const Area area{l, t, r, b};
    if (auto* terrain = dynamic_cast<Vterrain*>(node)) {
        if (overlaps(terrain, area)) terrain->renderIfDue(l, t, r, b);
        return true;
    }
    if (V3dModel* model = modelOf(node); model != nullptr && node->m_width != 0 && overlaps(node, area) &&
                                         node->m_world && model->m_vertexCount > 0) {
        if (++models > kProjectionSlots) return false;
        ProjectedModel& projected = projectModel(*this, node, model);
        if (!projected.listed) listVisibleFaces(model, projected);
        if (projected.lastMaterial >= 0) m_material = materialAt(projected.lastMaterial);
    }
    for (Vsprite* child = node->m_firstChild; child != nullptr; child = child->m_next) {
        if (!prepareParts(child, l, t, r, b, models)) return false;
    }
    return true;
}

void V3dView::drawArea(uint32_t* pixels, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b) {
    Workers& workers = host().workers();
    const int32_t bands = std::min(workers.count() * kBandsPerThread, (b - t) / kMinBandRows);
    // The view's own content and the run's end: the first child that cannot be drawn in parts.
    Vsprite* end = m_firstChild;
    if (!m_model && m_picture == -1 && m_fill == 0 && m_gradient == 0) {
        while (end != nullptr && drawsInParts(end)) end = end->m_next;
    }
    int32_t models = 0;
    bool prepared = bands >= 2 && end != m_firstChild.get();
    for (Vsprite* child = m_firstChild; prepared && child != end; child = child->m_next) {
        prepared = prepareParts(child, l, t, r, b, models);
    }
    if (!prepared) {
        Vsprite::draw(pixels, m_width, rows, l, t, r, b);
        return;
    }
    const int32_t bandRows = (b - t + bands - 1) / bands;
    m_drawingInParts = true;
    auto band = [&](int32_t part, int32_t) {
        const int32_t top = t + part * bandRows, bottom = std::min(b, top + bandRows);
        for (Vsprite* child = m_firstChild; child != end; child = child->m_next) {
            drawChild(child, pixels, m_width, rows, l, top, r, bottom);
        }
    };
    runParts(workers, bands, band);
    m_drawingInParts = false;
    for (Vsprite* child = end; child != nullptr; child = child->m_next) {
        drawChild(child, pixels, m_width, rows, l, t, r, b);
    }
}

}  // namespace korvane
