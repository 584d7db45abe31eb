// The process-wide model registry and material table, filled from the model file.
#pragma once
#include <cstdint>

#include "engine3d/V3dModel.h"
#include "engine3d/V3dTexture.h"
#include "image/Vilib.h"

namespace korvane {

// Replaces the registry and material table with the models of "/" + name + ".bin".
void loadModels(const char* name);
// The model loaded last under that name, or null.
Ref<V3dModel> findModel(const String* name);
Ref<V3dModel> findModel(const char* name);
// Drops the registry head and the materials (models held by nodes stay alive).
void clearModels();
// Gives each texture its picture from the library; textures whose name begins with prefix lose their texels.
void bindTextures(Vilib* library, const char* prefix);

// Newest model first; follow m_next.
V3dModel* firstModel();
int32_t materialCount();
// Null for an index outside the table.
V3dMaterial* materialAt(int32_t index);

// Used by the file reader: a new table of n empty slots, filled by setMaterial, and the registry push.
void resetMaterials(int32_t n);
void setMaterial(int32_t index, Ref<V3dMaterial> material);
void registerModel(Ref<V3dModel> model);
// Registers a model with nothing but its (empty) box, mounted at height mountY: a part that stands in for the
// real one where the model file is not loaded (tests and benchmarks of the vehicles).
void registerStandInModel(const char* name, int32_t mountY);

}  // namespace korvane
