// The terrain view contact sheet: the landscape ray-cast at 240 x 320 from several camera positions.
#pragma once
#include <string>

#include "image/Vilib.h"
#include "vector/VpolyTerrain.h"

namespace korvane::tools {

// A camera of the sheet: position in world units, heading (32768 per turn), height above the ground.
struct SheetCamera {
    double x, z;
    int32_t heading;
    int32_t aboveGround;
};

// Renders the terrain as the level set-up configures it (focal 420, horizon row 40, the game's sky).
void renderTerrainView(VpolyTerrain* map, Vilib* library, const SheetCamera& camera, int32_t width, int32_t height,
                       uint32_t* out);

bool writeTerrainSheet(VpolyTerrain* map, Vilib* library, const std::string& path);

}  // namespace korvane::tools
