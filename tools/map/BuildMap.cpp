// Builds the map "layout": generates the landscape, writes it as a shape file and reads it back
// through the game's reader to check it. Usage: korvane_mapbuilder DATA_DIR
#include <cstdio>

#include "runtime/DirectoryHost.h"
#include "runtime/Runtime.h"
#include "tools/common/Files.h"
#include "tools/map/MapCheck.h"
#include "tools/map/MapShapes.h"

using namespace korvane;
using namespace korvane::tools;

namespace {

constexpr uint32_t kMapSeed = 0x4B4D4150;
// 63 written colours read back as 64 styles, the most checkLayout accepts, since the map read back
// has one style more than the colours written.
constexpr int32_t kMaxStyles = 63;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvane_mapbuilder DATA_DIR\n");
        return 2;
    }
    const MapField field = generateField(kMapSeed, kMaxStyles);
    const std::vector<ShapePath> paths = traceOutlines(field.label);
    const std::vector<uint8_t> bytes = ShapeWriter().write(kFrameTwips, field.colours, paths);
    const std::string file = std::string(argv[1]) + "/layout";
    if (!writeBytes(file, bytes)) {
        std::fprintf(stderr, "korvane_mapbuilder: cannot write %s\n", file.c_str());
        return 1;
    }

    // The host goes in only after writing, so loadLayout reads the layout just built from
    // DATA_DIR.
    DirectoryHost directory(argv[1]);
    setHost(&directory);
    resetRuntime();
    Ref<VpolyTerrain> map = loadLayout();
    const std::vector<std::string> problems = checkLayout(map, field.colours);
    for (const std::string& p : problems) std::fprintf(stderr, "korvane_mapbuilder: %s\n", p.c_str());
    // The edge count is the last entry of the map's row start table.
    std::printf("layout: %zu bytes, %zu styles, height step %d, %d edges, spawn land %.2f / %.2f\n", bytes.size(),
                field.colours.size(), field.step, map->m_rowStart[map->m_height], spawnShare(map, kSpawnWest),
                spawnShare(map, kSpawnEast));
    for (int32_t from : {kSpawnWest, kSpawnEast}) {
        const Crossing c = checkCrossing(map, from);
        // from / 65536 gives the region's start as a map cell column.
        std::printf("layout: from the start points at x = %d: %d sampled, %d cannot reach the far bank, %d the far edge\n",
                    from / 65536, c.startPoints, c.strandedFromFarBank, c.strandedFromEdge);
    }
    map = nullptr;
    setHost(nullptr);
    // Exits 1 when checkLayout found any problem; the crossing lines are printed either way.
    return problems.empty() ? 0 : 1;
}
