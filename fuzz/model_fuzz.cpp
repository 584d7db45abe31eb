// The model file reader over arbitrary bytes, then normals and shading of whatever it accepted.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine3d/ModelRegistry.h"
#include "engine3d/V3dView.h"
#include "runtime/Host.h"
#include "runtime/Runtime.h"

namespace {

class DirectoryHost : public korvane::Host {
public:
    int32_t tickCount() override { return 0; }
    void sleep(int32_t) override {}
    const char* programDirectory() override { return m_directory.c_str(); }
    void present(korvane::Vdisplay*, const uint32_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    std::string m_directory;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    static DirectoryHost directoryHost;
    static const std::string file = [] {
        char name[] = "/tmp/korvane-model-fuzz-XXXXXX";
        directoryHost.m_directory = std::string(mkdtemp(name)) + "/";
        setHost(&directoryHost);
        return directoryHost.m_directory + "p3d.bin";
    }();
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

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
