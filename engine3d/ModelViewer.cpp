// The interactive model viewer: one model on a plain background, turned and moved by keys a frame at a
// time until key 6.
#include <algorithm>

#include "engine3d/ModelRegistry.h"
#include "engine3d/V3dView.h"
#include "scene/GameKeys.h"

namespace korvane {

namespace {

constexpr int32_t kTurnStep = 455;
constexpr int32_t kZoomStep = 10922;
constexpr int32_t kLiftStep = 910;
constexpr int32_t kQuitKey = kKeySoftRight;
// Size the viewer gives the model's largest extent: four world units.
constexpr int64_t kShownSize = 4 * 65536;
// Opaque background at the farthest depth, so every model pixel passes the depth test.
constexpr uint32_t kBackground = 0xFF5A6E82;

// Scale for the node's matrix that brings the model to the shown size.
int32_t fitScale(const V3dModel* model) {
    const int32_t last = model->vertexArrayLength() - 8;
    int64_t extent = 1;
    for (ShortArray const* axis : {&model->m_vx, &model->m_vy, &model->m_vz}) {
        extent = std::max<int64_t>(extent, int64_t{(*axis)[last]} - (*axis)[last + 7]);
    }
    const int64_t raw = std::max<int64_t>((extent * model->m_scale) >> kFixedShift, 1);
    return static_cast<int32_t>(std::clamp<int64_t>((kShownSize << kFixedShift) / raw, 1, 0x7FFFFFFF));
}

// Centre of the model's box in raw world units, so that the viewer turns the model about it.
void boxCentre(const V3dModel* model, int32_t centre[3]) {
    const int32_t last = model->vertexArrayLength() - 8;
    int32_t k = 0;
    for (ShortArray const* axis : {&model->m_vx, &model->m_vy, &model->m_vz}) {
        const int64_t mid = (int64_t{(*axis)[last]} + (*axis)[last + 7]) / 2;
        centre[k++] = static_cast<int32_t>((mid * model->m_scale) >> kFixedShift);
    }
}

}  // namespace

void V3dView::fitCamera(int32_t factor) {
    const int64_t wantWidth = (int64_t{m_width} * factor) >> kFixedShift,
                  wantHeight = (int64_t{m_height} * factor) >> kFixedShift;
    for (int32_t i = 0; i < 256; ++i) {
        place(0, 0, kFixedOne);
        const Vsprite* shown = m_firstChild;
        while (shown != nullptr && !shown->m_model) shown = shown->m_next;
        if (shown != nullptr && shown->m_right > shown->m_left && shown->m_right - shown->m_left <= wantWidth &&
            shown->m_bottom - shown->m_top <= wantHeight) {
            return;
        }
        m_z3 += kFixedOne;
    }
}

Ref<ModelViewer> V3dView::viewModel(const char* name, int32_t factor) {
    Ref<V3dModel> model = findModel(name);
    if (model == nullptr || model->vertexArrayLength() < 8) {
        printLine("V3dModel not found");
        return nullptr;
    }
    Ref<ModelViewer> viewer = make<ModelViewer>();
    viewer->m_background = make<Vsprite>();
    viewer->m_background->setFill(kBackground);
    viewer->m_background->setSize(m_width, m_height);
    viewer->m_background->setDepth(0x7FFFFFFF);
    add(viewer->m_background);
    viewer->m_node = newModelNode(name);
    viewer->m_scale = fitScale(model);
    boxCentre(model, viewer->m_centre);
    add(viewer->m_node);
    m_x3 = 0;
    m_y3 = 0;
    m_z3 = 3 * 65536;
    m_angleY = 0;
    m_pitch = 0;
    viewer->pose();
    fitCamera(factor > 0 ? factor : 0x6000);
    return viewer;
}

// The node's matrix: the model centred, brought to its shown size, then turned.
void ModelViewer::pose() {
    m_node->setIdentity();
    m_node->translate(-m_centre[0], -m_centre[1], -m_centre[2]);
    m_node->scale(m_scale);
    m_node->rotateY(m_turnY);
    m_node->rotateX(m_turnX);
}

bool ModelViewer::step(V3dView& view, int32_t key) {
    if (key == kQuitKey) {
        view.remove(m_node);
        view.remove(m_background);
        return false;
    }
    if (key == kKeyLeft || view.isKeyDown(kKeyLeft)) m_turnY -= kTurnStep;
    if (key == kKeyRight || view.isKeyDown(kKeyRight)) m_turnY += kTurnStep;
    if (key == kKeyUp || view.isKeyDown(kKeyUp)) m_turnX += kTurnStep;
    if (key == kKeyDown || view.isKeyDown(kKeyDown)) m_turnX -= kTurnStep;
    if (key == '+') view.m_z3 += kZoomStep;
    if (key == '-') view.m_z3 -= kZoomStep;
    if (key == 'd') view.m_y3 -= kLiftStep;
    if (key == 'u') view.m_y3 += kLiftStep;
    pose();
    return true;
}

}  // namespace korvane
