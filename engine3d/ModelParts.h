// Vehicles made of model parts: a part is a child node carrying a model at the model's mount offset.
#pragma once
#include <cstdint>

#include "scene/Vsprite.h"

namespace korvane {

// Adds a node with the named model to parent, scaling the model by partScale the first time it is used
// (a model shared by several vehicles is scaled once); an unknown name adds nothing and gives null.
Ref<Vsprite> attachModelPart(Vsprite* parent, const char* name, int32_t partScale);

}  // namespace korvane
