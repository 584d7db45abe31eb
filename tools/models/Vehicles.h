// Our vehicle models: the Tiger, the Sherman, the T-34 and the army truck, part by part.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/models/Mesh.h"

namespace korvane::models {

// The materials, one per texture of the picture library; `colour` stands in where a texture is missing.
std::vector<Material> vehicleMaterials();

// The twelve model records, sized in world units after each vehicle's part scale.
std::vector<ModelRecord> vehicleModels();

// One vehicle as the tank table assembles it: part scale and its parts in order of creation.
struct VehicleParts {
    const char* kind;
    int32_t partScale;
    std::vector<const char*> parts;  // turret, gun, hull, then tracks (the truck has its body only)
    int32_t gunHeight;
    int32_t gunPivot;
};
std::vector<VehicleParts> vehicleTable();

}  // namespace korvane::models
