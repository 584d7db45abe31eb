// The shape file reader over arbitrary bytes, followed by what the game does with the map: heights,
// style and height queries, a crater and a small top-down drawing.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "runtime/Runtime.h"
#include "vector/MapQuery.h"
#include "vector/VpolyTerrain.h"
#include "vector/Vswf.h"

// fuzz-max-len: 32768 (a good part of the map; the reader keeps what it read before a cut).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    if (!fuzz::storeInput("layout", data, size)) return 0;

    resetRuntime();
    Ref<VpolyTerrain> map = make<VpolyTerrain>();
    Ref<Vswf> reader = make<Vswf>();
    reader->loadMap(map, "layout", 512, 512, 64, 64, size > 8 ? data[8] * 128 : 0);
    map->setStyleColour(0, map->m_styleColour[1]);
    // Heights cost more than the reading; a quarter of the inputs exercise them.
    if (size % 4 == 0) map->buildHeights();
    for (int32_t i = 0; i < 64; ++i) {
        const int32_t x = i * 0x41234, z = i * 0x3F0F1;
        styleAt(map, x, z);
        styleAtCached(map, x + 0x800, z);
        mapHeightAt(map, x, z);
    }
    map->carveCrater(0x800000, 0x40000, 0x800000, 0x30000);
    uint32_t pixels[32 * 8];
    map->m_drawScale = 0x1000;
    map->draw(pixels, 32, 8, 0, 0, 32, 8);
    return 0;
}
