// Contact sheet of the vehicles, each assembled from its parts as the game does and drawn by the game's
// 3D view from the front, the side and three-quarters.
#include <cstdio>
#include <string>
#include <vector>

#include "engine3d/ModelParts.h"
#include "engine3d/ModelRegistry.h"
#include "engine3d/V3dView.h"
#include "runtime/DirectoryHost.h"
#include "runtime/Runtime.h"
#include "tools/common/Png.h"
#include "tools/models/Vehicles.h"

using namespace korvane;

namespace {

constexpr int kCellWidth = 320;
constexpr int kCellHeight = 240;
constexpr int32_t kHeadings[] = {16384, 24576, 12288};  // looking at the front, the right side, front-left
constexpr int32_t kDistance = 13 * 65536 / 2;
constexpr int32_t kHeight = 5 * 65536 / 2;

// Textures the picture library does not have yet get a plain texture in the material's colour, with a
// faint grid so that the texture mapping shows.
void standInTextures() {
    const std::vector<models::Material> materials = models::vehicleMaterials();
    for (int32_t i = 0; i < materialCount(); ++i) {
        V3dTexture* texture = materialAt(i)->m_texture;
        if (texture == nullptr || !texture->m_pixels.empty()) continue;
        IntArray pixels = allocInt(64 * 64);
        for (int32_t p = 0; p < 64 * 64; ++p) {
            const bool line = (p % 16) == 0 || (p / 64) % 16 == 0;
            pixels[p] = static_cast<int32_t>(line ? (materials[i].colour >> 1) & 0x7F7F7F : materials[i].colour);
        }
        texture->setPixels(texture->m_name, pixels, 64, 64, false);
    }
}

// The vehicle as the tank table builds it: a group node with one child per part at the part's mount.
Ref<Vsprite> assemble(const models::VehicleParts& vehicle) {
    Ref<Vsprite> group = make<Vsprite>();
    group->m_world = make<Vmat>();
    for (const char* name : vehicle.parts) attachModelPart(group, name, vehicle.partScale);
    return group;
}

void drawCell(const models::VehicleParts& vehicle, int32_t heading, std::vector<uint32_t>& sheet, int column, int row,
              int sheetWidth) {
    Ref<V3dView> view = make<V3dView>();
    view->setSize(kCellWidth, kCellHeight);
    Ref<Vsprite> background = make<Vsprite>();
    background->setFill(0xFF8CA0B4);
    background->setSize(kCellWidth, kCellHeight);
    background->setDepth(0x7FFFFFFF);  // drawn first: the farthest child
    view->add(background);
    Ref<Vsprite> group = assemble(vehicle);
    view->add(group);
    // The camera looks along the heading at the vehicle, from above.
    view->m_x3 = -mulFixed(sinFixed(heading), kDistance);
    view->m_z3 = mulFixed(cosFixed(heading), kDistance);
    view->m_y3 = kHeight;
    view->m_angleY = -heading;
    view->m_pitch = -1500;
    view->setHorizon(0x4800);
    view->place(0, 0, kFixedOne);
    view->Vsprite::draw(reinterpret_cast<uint32_t*>(view->m_pixels.data()), kCellWidth, kCellHeight, 0, 0, kCellWidth,
                        kCellHeight);
    for (int y = 0; y < kCellHeight; ++y) {
        for (int x = 0; x < kCellWidth; ++x) {
            sheet[(row * kCellHeight + y) * sheetWidth + column * kCellWidth + x] =
                0xFF000000u | (static_cast<uint32_t>(view->m_pixels[y * kCellWidth + x]) & 0xFFFFFF);
        }
    }
    view->dispose();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR SHEET.png\n", argv[0]);
        return 2;
    }
    DirectoryHost host(argv[1]);
    setHost(&host);
    resetRuntime();
    loadModels("p3d");
    Ref<Vilib> library;
    if (std::FILE* probe = std::fopen((std::string(argv[1]) + "/app0.bin").c_str(), "rb")) {
        std::fclose(probe);
        library = make<Vilib>(nullptr, "app");
    }
    bindTextures(library, nullptr);
    standInTextures();
    const std::vector<models::VehicleParts> vehicles = models::vehicleTable();
    const int width = kCellWidth * 3, height = kCellHeight * static_cast<int>(vehicles.size());
    std::vector<uint32_t> sheet(static_cast<size_t>(width) * height);
    for (size_t row = 0; row < vehicles.size(); ++row) {
        for (int column = 0; column < 3; ++column) {
            drawCell(vehicles[row], kHeadings[column], sheet, column, static_cast<int>(row), width);
        }
    }
    clearModels();
    return tools::writePng(argv[2], width, height, sheet.data()) ? 0 : 1;
}
