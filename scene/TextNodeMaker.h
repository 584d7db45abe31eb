// Hook through which text/ lets the layout helpers of Vsprite create text nodes without scene depending
// on text/: text/ registers its maker once at start-up.
#pragma once
#include <cstdint>

#include "runtime/Object.h"
#include "runtime/String.h"

namespace korvane {

class Vsprite;

// Returns a new, detached text node showing `text`, with a number field of `digits` characters when
// digits > 0 (no number field for 0). May return null, which the layout helpers pass on.
using TextNodeMaker = Ref<Vsprite> (*)(const String* text, int32_t digits);

// Installs the maker (null uninstalls it). Until one is installed the addText... and addNumberText...
// operations of Vsprite add nothing and leave their out reference null.
void setTextNodeMaker(TextNodeMaker maker);
TextNodeMaker textNodeMaker();

}  // namespace korvane
