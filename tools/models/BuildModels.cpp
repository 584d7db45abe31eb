// Writes the model file p3d.bin from our vehicle sources and reads it back with the game's reader.
#include <cstdio>
#include <string>

#include "engine3d/ModelRegistry.h"
#include "runtime/DirectoryHost.h"
#include "runtime/Runtime.h"
#include "tools/common/Files.h"
#include "tools/models/Vehicles.h"

using namespace korvane;

namespace {

// Every record must come back whole through the game's reader.
bool readBack(const std::vector<models::ModelRecord>& records, size_t materials) {
    // The game's reader loads the file just written through the host installed in main; the
    // material count is checked before any model is looked up.
    loadModels("p3d");
    if (materialCount() != static_cast<int32_t>(materials)) return false;
    for (const models::ModelRecord& record : records) {
        Ref<V3dModel> model = findModel(record.name.c_str());
        // The vertex length is compared with x, which after weld holds the real vertices plus the
        // eight box corners; the scale must match exactly.
        if (model == nullptr || model->faceCount() != static_cast<int32_t>(record.f0.size()) ||
            model->vertexArrayLength() != static_cast<int32_t>(record.x.size()) || model->m_scale != record.scale) {
            std::fprintf(stderr, "model %s did not read back\n", record.name.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit codes: 2 for wrong usage, 1 when writing or reading back fails.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
        return 2;
    }
    // The trailing slash lets "p3d.bin" be appended directly.
    const std::string directory = std::string(argv[1]) + "/";
    const std::vector<models::Material> materials = models::vehicleMaterials();
    const std::vector<models::ModelRecord> records = models::vehicleModels();
    if (!tools::writeBytes(directory + "p3d.bin", models::encodeModelFile(materials, records))) {
        std::fprintf(stderr, "cannot write %sp3d.bin\n", directory.c_str());
        return 1;
    }
    // The host must be installed before the read-back, since the game's reader finds "p3d" through
    // it.
    DirectoryHost host(directory);
    setHost(&host);
    resetRuntime();
    const bool ok = readBack(records, materials.size());
    // The registry filled by the read-back is emptied whether or not the check passed.
    clearModels();
    return ok ? 0 : 1;
}
