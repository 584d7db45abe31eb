// Attaching model parts to a vehicle node.
#include "engine3d/ModelParts.h"

#include "engine3d/ModelRegistry.h"

namespace korvane {

Ref<Vsprite> attachModelPart(Vsprite* parent, const char* name, int32_t partScale) {
    Ref<V3dModel> model = findModel(name);
    if (model == nullptr) return nullptr;
    // Scaling is skipped whenever m_scaled is already set, so a later partScale has no effect on a
    // model another vehicle scaled first.
    if (!model->m_scaled) model->scaleModel(partScale);
    Ref<Vsprite> node = make<Vsprite>();
    node->m_model = model;
    node->setPosition3(model->m_mountX, model->m_mountY, model->m_mountZ);
    parent->add(node);
    return node;
}

}  // namespace korvane
