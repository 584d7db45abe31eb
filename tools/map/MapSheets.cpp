// Contact sheets of the landscape: the map drawn top-down at two scales (map.png). Usage:
// korvane_mapsheets DATA_DIR SHEETS_DIR
#include <cstdio>
#include <vector>

#include "runtime/DirectoryHost.h"
#include "runtime/Runtime.h"
#include "tools/common/Png.h"
#include "tools/map/MapCheck.h"
#include "tools/map/MapField.h"
#include "tools/map/TerrainSheet.h"

using namespace korvane;
using namespace korvane::tools;

namespace {

constexpr int32_t kPanel = 512;
constexpr int32_t kGap = 8;

// Draws the map into a panel of the sheet: `scale` screen pixels per map pixel (17.15), with map pixel
// (fromX, fromY) at the panel's top-left corner.
void drawMapPanel(VpolyTerrain* map, std::vector<uint32_t>& sheet, int32_t stride, int32_t left, int32_t scale,
                  int32_t fromX, int32_t fromY) {
    map->m_drawScale = scale;
    const int32_t k = 0x40000000 / scale;
    map->m_left = left - static_cast<int32_t>((static_cast<int64_t>(fromX) << 15) / k);
    map->m_top = -static_cast<int32_t>((static_cast<int64_t>(fromY) << 15) / k);
    map->draw(sheet.data(), stride, kPanel, left, 0, left + kPanel, kPanel);
}

// Without the library's textures, natural colours per kind stand in for the pictures (the heights are
// already built from the encoded colours).
void paintKinds(VpolyTerrain* map) {
    static const uint32_t kKindColour[7] = {0x2A5C8A, 0x4E6B3A, 0x6E9A40, 0x6B5236, 0xB89B4A, 0x8C8C84, 0x2E5A24};
    for (int32_t s = 0; s < map->m_styleCount; ++s)
        map->setStyleColour(s, static_cast<int32_t>(kKindColour[map->m_styleTexture[s] % 7]));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvane_mapsheets DATA_DIR SHEETS_DIR\n");
        return 2;
    }
    DirectoryHost directory(argv[1]);
    setHost(&directory);
    resetRuntime();
    Ref<VpolyTerrain> map = loadLayout();
    Ref<Vilib> library = make<Vilib>(nullptr, "app");
    if (library->count() > 0) {
        for (int32_t s = 0; s < map->m_styleCount; ++s) map->setStyleTexture(s, library, map->m_styleTexture[s]);
    } else {
        std::printf("korvane_mapsheets: no picture library, flat colours per style\n");
        paintKinds(map);
    }

    const int32_t width = 2 * kPanel + kGap;
    std::vector<uint32_t> sheet(static_cast<size_t>(width) * kPanel, 0xFF202020);
    drawMapPanel(map, sheet, width, 0, 0x8000, 0, 0);
    drawMapPanel(map, sheet, width, kPanel + kGap, 0x20000, 200, 180);
    bool ok = writePng(std::string(argv[2]) + "/map.png", width, kPanel, sheet.data());
    ok = writeTerrainSheet(map, library, std::string(argv[2]) + "/terrain.png") && ok;

    map = nullptr;
    library = nullptr;
    setHost(nullptr);
    return ok ? 0 : 1;
}
