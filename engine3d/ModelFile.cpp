// Reader of the model file: the material table, then model records until an absent name or the end of
// the file. Every count is checked against the bytes the file still holds, every index against its range.
#include <algorithm>
#include <cstdio>

#include "engine3d/ModelRegistry.h"
#include "engine3d/ProjectedModels.h"
#include "engine3d/V3dView.h"
#include "runtime/InputStream.h"

namespace korvane {

namespace {

// Big-endian primitives over the shared reader, counting what the file still holds.
class ModelFileReader {
public:
    explicit ModelFileReader(int64_t size) : m_remaining(size) {}

    bool ended() const { return m_ended; }
    // Whether the file still holds n bytes; a count that claims more ends the reading.
    bool holds(int64_t n) {
        if (n > m_remaining) m_ended = true;
        return !m_ended;
    }

    int32_t u8() {
        const int32_t b = readByte();
        --m_remaining;
        if (b < 0) {
            m_ended = true;
            return 0xFF;
        }
        return b;
    }
    int32_t u16() {
        const int32_t high = u8();
        return (high << 8) | u8();
    }
    int32_t s16() { return static_cast<int16_t>(u16()); }
    int32_t s32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint32_t>(u8());
        return static_cast<int32_t>(v);
    }
    Ref<String> string() {
        const int32_t n = u16();
        if (n == 0 || !holds(n)) return nullptr;
        StringBuffer* text = sharedTextBuffer();
        text->clear();
        for (int32_t i = 0; i < n; ++i) text->appendChar(static_cast<char>(u8()));
        return text->toString();
    }
    void shorts(ShortArray& array) {
        for (int32_t i = 0; i < array.length(); ++i) array[i] = static_cast<int16_t>(s16());
    }

private:
    int64_t m_remaining;
    bool m_ended = false;
};

Ref<V3dMaterial> readMaterial(ModelFileReader& in) {
    Ref<V3dMaterial> material = make<V3dMaterial>();
    material->m_name = in.string();
    Ref<String> textureName = in.string();
    if (textureName != nullptr) {
        material->m_flat = in.u8() == 1 ? 1 : 0;
        material->m_texture = make<V3dTexture>();
        material->m_texture->m_name = textureName;
        material->m_texture->m_repeatShift = in.u8();
    } else {
        material->m_color = static_cast<uint32_t>(in.s32());
    }
    return in.ended() ? nullptr : material;
}

void readMaterials(ModelFileReader& in) {
    const int32_t count = in.u8();
    RefArray<V3dMaterial> read = allocRefs<V3dMaterial>(in.ended() ? 0 : count);
    int32_t complete = 0;
    while (complete < read.length()) {
        Ref<V3dMaterial> material = readMaterial(in);
        if (material == nullptr) break;
        read[complete++] = material;
    }
    resetMaterials(complete);
    for (int32_t i = 0; i < complete; ++i) setMaterial(i, read[i]);
}

// The record after its name; false when the file ended inside it.
bool readModelBody(ModelFileReader& in, V3dModel* model) {
    model->m_scale = in.s32();
    const int32_t x = in.s32(), y = in.s32(), z = in.s32();
    model->setMount(x, y, z);
    const int32_t length = in.u16();
    if (!in.holds(int64_t{10} * length)) return false;
    model->allocVertices(length);
    for (ShortArray* array : {&model->m_vx, &model->m_vy, &model->m_vz, &model->m_tu, &model->m_tv}) in.shorts(*array);
    const int32_t aliases = in.u16();
    if (!in.holds(int64_t{2} * aliases)) return false;
    model->m_alias = allocShort(aliases);
    in.shorts(model->m_alias);
    const int32_t faces = in.u16();
    if (!in.holds(int64_t{7} * faces)) return false;
    model->allocFaces(faces);
    for (ShortArray* array : {&model->m_faceV0, &model->m_faceV1, &model->m_faceV2}) in.shorts(*array);
    for (int32_t i = 0; i < faces; ++i) model->m_faceMaterial[i] = static_cast<uint8_t>(in.u8());
    return !in.ended();
}

bool inRange(const ShortArray& values, int32_t end) {
    for (int32_t i = 0; i < values.length(); ++i) {
        if (values[i] < 0 || values[i] >= end) return false;
    }
    return true;
}

// Why a complete record cannot be drawn safely, or null when it can.
const char* modelFault(const V3dModel* model) {
    if (model->vertexArrayLength() < 8) return "vertex array shorter than 8";
    if (!inRange(model->m_alias, model->m_vertexCount)) return "alias out of range";
    const int32_t corners = model->cornerCount();
    if (!inRange(model->m_faceV0, corners) || !inRange(model->m_faceV1, corners) || !inRange(model->m_faceV2, corners)) {
        return "corner out of range";
    }
    for (int32_t i = 0; i < model->faceCount(); ++i) {
        if (model->m_faceMaterial[i] >= materialCount()) return "material out of range";
    }
    return nullptr;
}

void reportModel(const String* name, const char* fault) {
    char line[160];
    std::snprintf(line, sizeof line, "V3dModel %.64s left out: %s", name->chars(), fault);
    printLine(line);
}

// Whether the file held its models whole: false when it ended inside a record.
bool readModels(ModelFileReader& in) {
    for (;;) {
        Ref<String> name = in.string();
        if (name == nullptr || in.ended()) return true;
        Ref<V3dModel> model = make<V3dModel>();
        model->m_name = name;
        if (!readModelBody(in, model)) {
            reportModel(name, "file ends inside it");
            return false;
        }
        if (const char* fault = modelFault(model)) {
            reportModel(name, fault);
            continue;
        }
        registerModel(model);
    }
}

int64_t fileSize(InputStream* stream) {
    std::FILE* file = stream->m_file;
    if (file == nullptr || std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long size = std::ftell(file);
    std::rewind(file);
    return size < 0 ? 0 : size;
}

}  // namespace

void loadModels(const char* name) {
    clearModels();
    char path[96];
    std::snprintf(path, sizeof path, "/%.80s.bin", name != nullptr ? name : "");
    Ref<InputStream> stream = openResource(path);
    if (stream == nullptr) {
        reportUnopened("V3dModel open error: ", path);
        return;
    }
    ModelFileReader in(fileSize(stream));
    setReaderStream(stream);
    readMaterials(in);
    const bool whole = readModels(in);
    stream->close();
    setReaderStream(nullptr);
    // Without its models every vehicle would be invisible: the file is named.
    if (!whole || firstModel() == nullptr) reportResource("Damaged model file, read up to the damage: ", path);
    // Normals and the vertex arrays are made now, so that a model first seen in a battle (an enemy
    // appearing) costs no allocation in that frame.
    int32_t largest = 0, mostFaces = 0;
    for (V3dModel* model = firstModel(); model != nullptr; model = model->m_next) {
        computeNormals(model);
        largest = std::max(largest, model->m_vertexCount);
        mostFaces = std::max(mostFaces, model->faceCount());
    }
    reserveProjectedVertices(largest);
    reserveProjectedModels(largest, mostFaces);
}

}  // namespace korvane
