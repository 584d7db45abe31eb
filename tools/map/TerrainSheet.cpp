// Renders the terrain sheet: views across the river, along it, over the hills and from ground level.
#include "tools/map/TerrainSheet.h"

#include <algorithm>
#include <vector>

#include "engine3d/Vterrain.h"
#include "tools/common/Png.h"

namespace korvane::tools {

namespace {

constexpr int32_t kViewWidth = 240;
constexpr int32_t kViewHeight = 320;
constexpr int32_t kGap = 6;
constexpr int32_t kCameraHeight = 382270;

const SheetCamera kCameras[] = {
    {104, 128, 8192, kCameraHeight},       // west bank, looking east across the river
    {150, 60, -8192, kCameraHeight},       // east bank, looking west across the river
    {127, 250, 0, kCameraHeight * 2},      // above the river, looking north along it
    {60, 150, 0, kCameraHeight},           // western hills, looking north
    {190, 180, 20000, kCameraHeight},      // eastern fields and woods
    {96, 120, 8192, 24000},                // a tank's height above a meadow, towards the river
};

}  // namespace

void renderTerrainView(VpolyTerrain* map, Vilib* library, const SheetCamera& camera, int32_t width, int32_t height,
                       uint32_t* out) {
    Ref<Vterrain> view = make<Vterrain>();
    view->setSize(width, height);
    view->m_focal = ((std::min(width, height) >> 1) * 0x1C000) >> 15;
    view->m_map = map;
    view->m_textures = library;
    view->setHorizonRow(height >> 3);
    view->setPosition3(static_cast<int32_t>(camera.x * 65536), 0, static_cast<int32_t>(camera.z * 65536));
    view->setHeading(camera.heading);
    view->setHeightAboveGround(camera.aboveGround);
    view->setSky(0x005995, 0x3399FF);
    view->renderTerrain(view->ownImage(), width, height, 0, 0, width, height);
    const uint32_t* image = view->ownImage();
    for (int32_t i = 0; i < width * height; ++i) out[i] = image[i] | 0xFF000000u;
}

bool writeTerrainSheet(VpolyTerrain* map, Vilib* library, const std::string& path) {
    const int32_t count = static_cast<int32_t>(std::size(kCameras));
    const int32_t columns = 3;
    const int32_t rows = (count + columns - 1) / columns;
    const int32_t width = columns * kViewWidth + (columns - 1) * kGap;
    const int32_t height = rows * kViewHeight + (rows - 1) * kGap;
    std::vector<uint32_t> sheet(static_cast<size_t>(width) * height, 0xFF202020);
    std::vector<uint32_t> view(kViewWidth * kViewHeight);
    for (int32_t i = 0; i < count; ++i) {
        renderTerrainView(map, library, kCameras[i], kViewWidth, kViewHeight, view.data());
        const int32_t left = (i % columns) * (kViewWidth + kGap), top = (i / columns) * (kViewHeight + kGap);
        for (int32_t y = 0; y < kViewHeight; ++y)
            std::copy_n(view.data() + y * kViewWidth, kViewWidth, sheet.data() + (top + y) * width + left);
    }
    return writePng(path, width, height, sheet.data());
}

}  // namespace korvane::tools
