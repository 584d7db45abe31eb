// Golden pictures of the ray caster: hilly ground with a textured style seen from several cameras, each
// picture pinned by a hash of its pixels (colour and depth byte), so any change of the step, the
// shading, the texel lookup or the depth byte shows.
#include <gtest/gtest.h>

#include "runtime/Runtime.h"
#include "tests/support/FakeHost.h"
#include "tests/terrain/TerrainViews.h"

namespace korvane::test {
namespace {

constexpr int32_t kUnit = kTerrainUnit;

struct Shot {
    const char* name;
    int32_t width, height;
    int32_t x, z, heading, above;  // camera: map units, angle units, world height above ground
    uint64_t hash;
};
void PrintTo(const Shot& shot, std::ostream* out) { *out << shot.name; }

// Steep and gentle slopes, a plateau and flat cells, so every branch of the caster (doubling, halving,
// hits, both shades) is taken.
int32_t hills(int32_t i, int32_t j) {
    if ((i / 16 + j / 16) % 3 == 0) return 40;
    return ((i * 7 + j * 3) % 61) + ((i * j) % 23) * 2;
}

Ref<Vterrain> hillView(int32_t width, int32_t height) { return terrainView(width, height, hills); }

class GoldenTerrain : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override { resetRuntime(); }
    FakeHost m_host;
};

TEST_P(GoldenTerrain, PictureIsUnchanged) {
    const Shot& shot = GetParam();
    Ref<Vterrain> view = hillView(shot.width, shot.height);
    view->setPosition3(shot.x * kUnit, 0, shot.z * kUnit);
    view->setHeading(shot.heading);
    view->setHeightAboveGround(shot.above);
    view->setSky(0x005995, 0x3399FF);
    view->renderTerrain(view->ownImage(), shot.width, shot.height, 0, 0, shot.width, shot.height);
    // A step forward redraws a rectangle over the kept image, sky above the old terrain line kept.
    view->moveForward(kUnit / 3);
    view->renderTerrain(view->ownImage(), shot.width, shot.height, 3, 5, shot.width - 7, shot.height - 2);
    EXPECT_EQ(hashOf(view->ownImage(), shot.width * shot.height), shot.hash)
        << shot.name << ": 0x" << std::hex << hashOf(view->ownImage(), shot.width * shot.height);
    view->dispose();
}

INSTANTIATE_TEST_SUITE_P(Cameras, GoldenTerrain,
                         ::testing::Values(Shot{"ahead", 60, 80, 100, 100, 0, 382270, 0x4502874db398b3b5},
                                           Shot{"turned", 60, 80, 30, 200, 9000, 382270, 0x492d4e4ad0aafa8f},
                                           Shot{"low", 80, 60, 128, 40, -12000, 8000, 0x283a58b77ee6712c},
                                           Shot{"high", 48, 64, 200, 30, 20000, 764540, 0x975f6a9213a51bde}),
                         [](const auto& info) { return std::string(info.param.name); });

// Craters and dents lower ground the view has already drawn: the next picture shows them, exactly as a
// view drawing that ground for the first time does.
TEST(EditedTerrain, NextPictureShowsTheNewGround) {
    resetRuntime();
    FakeHost host;
    constexpr int32_t kWidth = 60, kHeight = 80;
    const auto render = [](Vterrain& view) {
        view.setPosition3(100 * kUnit, 0, 100 * kUnit);
        view.setHeading(0);
        view.setHeightAboveGround(382270);
        view.setSky(0x005995, 0x3399FF);
        view.renderTerrain(view.ownImage(), kWidth, kHeight, 0, 0, kWidth, kHeight);
        return hashOf(view.ownImage(), kWidth * kHeight);
    };
    const auto edit = [](Vterrain& view) {
        view.editMap(100 * kUnit, 0x50000, 96 * kUnit, 0x40000);
        view.dent(99 * kUnit, 97 * kUnit, 0x30000);
    };
    Ref<Vterrain> seen = hillView(kWidth, kHeight);
    const uint64_t before = render(*seen);
    edit(*seen);
    const uint64_t after = render(*seen);
    Ref<Vterrain> fresh = hillView(kWidth, kHeight);
    edit(*fresh);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, render(*fresh));
    seen->dispose();
    fresh->dispose();
}

// Very wide, very short views (and a very tall, narrow one) have a tiny focal length and rays far to
// the side: the ray arithmetic must not overflow. Every pixel is sky or ground, and the nearest row of
// every column shows ground.
TEST(ExtremeTerrainViews, CastEveryColumnWithoutOverflow) {
    resetRuntime();
    FakeHost host;
    const std::pair<int32_t, int32_t> sizes[] = {{1024, 16}, {1500, 24}, {2048, 32}, {3072, 16},
                                                 {4096, 48}, {2048, 20}, {16, 4096}};
    for (const auto& [width, height] : sizes) {
        Ref<Vterrain> view = hillView(width, height);
        view->setPosition3(100 * kUnit, 0, 100 * kUnit);
        view->setHeading(3000);
        view->setHeightAboveGround(382270);
        view->setSky(0x005995, 0x3399FF);
        view->renderTerrain(view->ownImage(), width, height, 0, 0, width, height);
        const uint32_t* pixels = view->ownImage();
        for (int32_t c = 0; c < width; ++c) {
            ASSERT_LT(pixels[(height - 1) * width + c] >> 24, 0xFFu) << width << "x" << height << " column " << c;
            for (int32_t row = 0; row < height; ++row) {
                const uint32_t p = pixels[row * width + c];
                ASSERT_TRUE(p >> 24 != 0xFF || p == static_cast<uint32_t>(view->m_sky[row]))
                    << width << "x" << height << " at " << c << "," << row;
            }
        }
        view->dispose();
    }
}

}  // namespace
}  // namespace korvane::test
