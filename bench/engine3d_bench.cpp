// The 3D engine's cost: the rasterizer on textured triangles, and each vehicle drawn at a typical game
// distance through the whole view pipeline (transform, shading, splitting, filling).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/Reference.h"
#include "engine3d/ModelParts.h"
#include "engine3d/ModelRegistry.h"
#include "engine3d/Raster.h"
#include "engine3d/V3dView.h"
#include "runtime/DirectoryHost.h"
#include "runtime/Runtime.h"

namespace {

using namespace korvane;

constexpr int kWidth = 240;
constexpr int kHeight = 320;

// Builds an 8 x 8 checkerboard of two colours: row*8 + col/8 + row/8 has the parity of col/8 +
// row/8, so i = 8 (row 0, col 8) and i = 512 (row 8, col 0) both give an odd sum and take the
// first colour, while i = 520 (row 8, col 8) gives 66 and takes the second.
std::vector<int32_t> checkerTexels() {
    std::vector<int32_t> texels(64 * 64);
    for (int i = 0; i < 64 * 64; ++i) texels[i] = ((i / 8 + i / 512) & 1) ? 0x6B7A40 : 0x4A5630;
    return texels;
}

// Rows of textured triangles 40 pixels on a side over a 240 x 320 frame, half of them on the shadow side;
// also as a ratio to a plain 64 x 64-texture span loop over the same frame.
void BM_RasterizeTextured(benchmark::State& state) {
    std::vector<uint32_t> pixels(kWidth * kHeight);
    std::vector<uint16_t> depth(kWidth * kHeight);
    std::vector<int32_t> texels = checkerTexels();
    // The last two values are half of 240 and 320, in the same 15-bit fixed point as the corners'
    // screen positions.
    RasterTarget target{pixels.data(), depth.data(), kWidth, 0, 0, kWidth, kHeight, 420, 120 << 15, 160 << 15};
    const RasterTexture texture{texels.data(), 6, 0, 0};
    // Every corner has the same z, so each triangle is flat at one depth; w = 2^45 / 0x40000 =
    // 2^27 and is computed in 64 bits because 1 << 45 does not fit in 32. The texture coordinates
    // run from 0 to 300 over 40 pixels.
    auto corner = [](int x, int y, int u, int v, int32_t s) {
        RasterCorner c;
        c.sx = x << 15;
        c.sy = y << 15;
        c.z = 0x40000;
        c.w = static_cast<int32_t>((int64_t{1} << 45) / c.z);
        c.u = u << 15;
        c.v = v << 15;
        c.s = s;
        return c;
    };
    // Counted over every iteration; the rate counter below divides this total by the elapsed time.
    int64_t triangles = 0;
    // Taken before the loop, so the ratio also covers the per-iteration clear.
    const bench::Clock::time_point start = bench::Clock::now();
    for (auto _ : state) {
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u;
        // There are 8 rows of 6 squares, which cover 240 x 320 exactly. Each square is split along
        // its diagonal into two triangles, giving 96 per iteration.
        for (int y = 0; y + 40 <= kHeight; y += 40) {
            for (int x = 0; x + 40 <= kWidth; x += 40) {
                // Division binds tighter than &, so squares alternate like a checkerboard: at x =
                // 40, y = 0 the quotient is 1 and the square gets the shadow value.
                const int32_t s = ((x + y) / 40 & 1) ? -0x400000 : 0;
                renderTriangle(target, texture, corner(x, y, 0, 0, s), corner(x + 40, y, 300, 0, s), corner(x, y + 40, 0, 300, s));
                renderTriangle(target, texture, corner(x + 40, y, 300, 0, s), corner(x + 40, y + 40, 300, 300, s), corner(x, y + 40, 0, 300, s));
                triangles += 2;
            }
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    // Both sides count the frame's 76800 pixels as units, so the ratio compares time per pixel.
    bench::reportAgainstReference(state, start, int64_t{kWidth} * kHeight, bench::SpanReference(kWidth, kHeight),
                                  int64_t{kWidth} * kHeight);
    // Every pixel of the frame is covered, so items are whole frames of pixels.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight);
    state.counters["triangles/s"] = benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kIsRate);
    state.SetLabel("items = filled pixels");
}
BENCHMARK(BM_RasterizeTextured);

struct Vehicle {
    const char* kind;
    int32_t partScale;
    std::vector<const char*> parts;
};

// The part scale goes to attachModelPart for each listed part.
const Vehicle kVehicles[] = {{"tiger", 649, {"Turret", "gun_ti", "Tiger_Tank"}},
                             {"Sherman", 750, {"turret_sh", "gun_sh", "body_sh", "tracks_sh"}},
                             {"t34", 561, {"Turret2", "Gun2", "T34_Tank", "TRACK2"}},
                             {"truck", 586, {"atruck"}}};

// Every material gets a 64 x 64 texture, so the benchmark does not need the picture library.
void bindCheckerTextures() {
    std::vector<int32_t> texels = checkerTexels();
    // Materials without a texture are skipped. Each textured material gets its own freshly
    // allocated copy of the checker.
    for (int32_t i = 0; i < materialCount(); ++i) {
        V3dTexture* texture = materialAt(i)->m_texture;
        if (texture == nullptr) continue;
        IntArray pixels = allocInt(64 * 64);
        for (int j = 0; j < 64 * 64; ++j) pixels[j] = texels[j];
        texture->setPixels(texture->m_name, pixels, 64, 64, false);
    }
}

// One vehicle 10 units ahead of a camera 2 units up, seen three-quarters, redrawn whole every iteration.
void BM_DrawVehicle(benchmark::State& state) {
    DirectoryHost dataHost(KORVANE_DATA_DIR);
    setHost(&dataHost);
    resetRuntime();
    loadModels("p3d");
    const Vehicle& vehicle = kVehicles[state.range(0)];
    state.SetLabel(vehicle.kind);
    // Only the last listed part is looked up as the test that the model data loaded.
    if (findModel(vehicle.parts.back()) == nullptr) {
        state.SkipWithError("no p3d.bin in the data directory: build korvane_data first");
        return;
    }
    bindCheckerTextures();
    Ref<V3dView> view = make<V3dView>();
    view->setSize(kWidth, kHeight);
    Ref<Vsprite> background = make<Vsprite>();
    background->setFill(0xFF808080);
    background->setSize(kWidth, kHeight);
    background->setDepth(0x7FFFFFFF);
    view->add(background);
    Ref<Vsprite> group = make<Vsprite>();
    // A fresh matrix is set before rotateY, which applies the turn.
    group->m_world = make<Vmat>();
    group->rotateY(4096);
    group->setPosition3(0, 0, -10 * 65536);
    for (const char* name : vehicle.parts) attachModelPart(group, name, vehicle.partScale);
    view->add(group);
    view->m_y3 = 2 * 65536;
    view->m_pitch = -1200;
    view->place(0, 0, kFixedOne);
    // The view's own buffer is taken once after place and reused by every draw.
    uint32_t* pixels = reinterpret_cast<uint32_t*>(view->m_pixels.data());
    for (auto _ : state) {
        // The qualified call runs Vsprite's draw even if V3dView overrides it.
        view->Vsprite::draw(pixels, kWidth, kHeight, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(pixels);
    }
    view->dispose();
    clearModels();
    setHost(nullptr);
}
// Indexes 0 to 3, one for each of the four vehicles.
BENCHMARK(BM_DrawVehicle)->DenseRange(0, 3);

}  // namespace
