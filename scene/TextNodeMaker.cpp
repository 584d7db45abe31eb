// The registered text-node maker (see TextNodeMaker.h).
#include "scene/TextNodeMaker.h"

namespace korvane {

namespace {
TextNodeMaker g_maker = nullptr;
}

void setTextNodeMaker(TextNodeMaker maker) { g_maker = maker; }
TextNodeMaker textNodeMaker() { return g_maker; }

}  // namespace korvane
