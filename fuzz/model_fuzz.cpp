// The model file reader over arbitrary bytes, then normals and shading of whatever it accepted.
#include <cstddef>
#include <cstdint>

#include "engine3d/ModelRegistry.h"
#include "engine3d/V3dView.h"
#include "fuzz/FuzzInput.h"
#include "runtime/Runtime.h"

// fuzz-max-len: 32768 (our whole model file, with room to grow).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    if (!fuzz::storeInput("p3d.bin", data, size)) return 0;

    resetRuntime();
    loadModels("p3d");
    // Every accepted model must be safe to light and draw.
    Ref<V3dView> view = make<V3dView>();
    view->setSize(32, 24);
    for (V3dModel* model = firstModel(); model != nullptr; model = model->m_next) {
        Ref<Vsprite> node = make<Vsprite>();
        node->m_model = model;
        // Our models before their part scale are tens of units long: shrunk and set back, they fill
        // part of the small view instead of surrounding the camera.
        node->scale(512);
        node->setPosition3(0, 0, -8 * 65536);
        view->add(node);
    }
    view->place(0, 0, 0x8000);
    view->Vsprite::draw(reinterpret_cast<uint32_t*>(view->m_pixels.data()), 32, 24, 0, 0, 32, 24);
    view->dispose();
    clearModels();
    return 0;
}
