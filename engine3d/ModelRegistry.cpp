// Registry of loaded models (newest first) and the material table they index.
#include "engine3d/ModelRegistry.h"

#include <cstring>

namespace korvane {

namespace {

// head starts the list of models chained through m_next, newest first. materials has one slot more
// than materialCount, and only slots below materialCount are reachable.
struct Registry {
    Ref<V3dModel> head;
    RefArray<V3dMaterial> materials;
    int32_t materialCount = 0;
};

Registry& registry() {
    static Registry* instance = new Registry();  // lives until the process ends, like the literal table
    return *instance;
}

// A null text gives false, and an empty prefix matches any non-null text.
bool startsWith(const String* text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return text != nullptr && static_cast<size_t>(text->length()) >= n && std::memcmp(text->chars(), prefix, n) == 0;
}

// Binds only a texture with no pixels yet. A name the library lacks (index -1) or a missing
// picture leaves the texture unbound. The last argument is true when the picture's m_opaque is
// zero.
void bindTexture(V3dTexture* texture, Vilib* library) {
    if (!texture->m_pixels.empty() || library == nullptr || texture->m_name == nullptr) return;
    const int32_t index = library->indexOf(texture->m_name->chars());
    if (index == -1) return;
    Ref<Vpicture> picture = library->getPicture(index);
    if (picture == nullptr) return;
    texture->setPixels(texture->m_name, picture->m_pixels, picture->m_width, picture->m_height, picture->m_opaque == 0);
}

}  // namespace

// A pointer match is tested before equals. The newest model with the name wins, so it shadows
// older models of the same name.
Ref<V3dModel> findModel(const String* name) {
    for (V3dModel* model = registry().head; model != nullptr; model = model->m_next) {
        if (model->m_name == name || equals(model->m_name, name)) return model;
    }
    return nullptr;
}

Ref<V3dModel> findModel(const char* name) {
    if (name == nullptr) return nullptr;
    for (V3dModel* model = registry().head; model != nullptr; model = model->m_next) {
        if (model->m_name != nullptr && std::strcmp(model->m_name->chars(), name) == 0) return model;
    }
    return nullptr;
}

// Each material's texture reference is dropped before the table goes. After this, materialAt gives
// null for every index.
void clearModels() {
    Registry& r = registry();
    r.head = nullptr;
    for (int32_t i = 0; i < r.materials.length(); ++i) {
        if (r.materials[i] != nullptr) r.materials[i]->m_texture = nullptr;
    }
    r.materials = RefArray<V3dMaterial>();
    r.materialCount = 0;
}

// Textures named with the prefix lose their pixels instead of being bound. A null prefix binds
// them all, and textures that already hold pixels are left as they are.
void bindTextures(Vilib* library, const char* prefix) {
    Registry& r = registry();
    for (int32_t i = 0; i < r.materialCount; ++i) {
        V3dTexture* texture = r.materials[i] != nullptr ? r.materials[i]->m_texture.get() : nullptr;
        if (texture == nullptr) continue;
        if (prefix != nullptr && startsWith(texture->m_name, prefix)) {
            texture->m_pixels.reset();
            continue;
        }
        bindTexture(texture, library);
    }
}

V3dModel* firstModel() { return registry().head; }

int32_t materialCount() { return registry().materialCount; }

// Any index outside 0 to materialCount - 1 gives null.
V3dMaterial* materialAt(int32_t index) {
    const Registry& r = registry();
    return index >= 0 && index < r.materialCount ? r.materials[index].get() : nullptr;
}

void resetMaterials(int32_t n) {
    Registry& r = registry();
    // With n = 3, four slots are made, but setMaterial and materialAt accept only indices 0 to 2.
    r.materials = allocRefs<V3dMaterial>(n + 1);
    r.materialCount = n;
}

void setMaterial(int32_t index, Ref<V3dMaterial> material) {
    Registry& r = registry();
    if (index >= 0 && index < r.materialCount) r.materials[index] = std::move(material);
}

// Pushes onto the front of the list in constant time.
void registerModel(Ref<V3dModel> model) {
    Registry& r = registry();
    model->m_next = r.head;
    r.head = std::move(model);
}

void registerStandInModel(const char* name, int32_t mountY) {
    Ref<V3dModel> model = make<V3dModel>();
    model->m_name = literal(name);
    model->m_scale = kFixedOne;
    model->allocVertices(8);
    // The box is computed from the eight vertices before the mount is set.
    model->computeBox();
    model->setMount(0, mountY, 0);
    registerModel(model);
}

}  // namespace korvane
