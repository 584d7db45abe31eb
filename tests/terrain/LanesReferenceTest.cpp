// The terrain caster's vector lanes against their reference, the single caster (Vterrain::castColumn):
// the lanes must draw every picture the reference draws, pixel for pixel. The ground is chosen for the
// lanes' hard cases: ramps lit to the brightest, texels whose channels saturate at 255 when lit, cliffs
// halved to the darkest, a low camera, partial rectangles over a kept picture, and a map row whose
// edges cross (the lanes then colour column by column).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Lanes.h"
#include "runtime/Runtime.h"
#include "tests/support/FakeHost.h"
#include "tests/terrain/TerrainViews.h"

namespace korvane::test {
namespace {

// West of column 128: ramps that fall 6 height bytes a cell towards +z, each ending at a cliff, so the
// faces seen looking north (towards -z) are lit as brightly as the shade goes and the cliffs are dark.
// East: rolling hills with gentler slopes both ways.
int32_t rampsAndHills(int32_t i, int32_t j) {
    if (i < 128) return 220 - (j % 32) * 6;
    return 60 + ((i * 7 + j * 3) % 41) + ((i * j) % 13) * 3;
}

// Channels from 0x60 to 0xF7 and never 0xFF: lit by up to 1.25 the upper ones pass 255 and must be
// clamped, so a 255 in a picture is a clamp.
int32_t brightTexel(uint32_t i) {
    const uint32_t h = i * 2654435761u;
    const auto channel = [](uint32_t v) { return static_cast<int32_t>(0x60 + v % 0x98); };
    return channel(h >> 8) << 16 | channel(h >> 16) << 8 | channel(h >> 24);
}

struct Camera {
    const char* name;
    int32_t x, z, heading, above;  // map units, angle units, world height above ground
    bool saturates;                // the picture shows clamped channels
};

const Camera kCameras[] = {
    {"ramps ahead", 64, 200, 0, 382270, true},   {"ramps turned", 40, 180, 2500, 382270, true},
    {"ramps low", 70, 150, -1500, 9000, true},   {"cliffs behind", 64, 40, 16384, 382270, false},
    {"hills", 190, 120, 9000, 500000, false},    {"across both", 128, 230, -6000, 900000, true},
};

class LanesAgainstReference : public ::testing::Test {
protected:
    void SetUp() override {
        if (!lanesAvailable()) GTEST_SKIP() << "this processor has no vector lanes";
        resetRuntime();
    }
    void TearDown() override { allowLanes(true); }

    // The whole picture from the camera, then a step on and a rectangle of it again over the kept
    // picture, in strips of `strip` columns.
    static std::vector<uint32_t> draw(Vterrain& view, const Camera& camera, int32_t width, int32_t height,
                                      int32_t strip) {
        view.setPosition3(camera.x * kTerrainUnit, 0, camera.z * kTerrainUnit);
        view.setHeading(camera.heading);
        view.setHeightAboveGround(camera.above);
        view.setSky(0x005995, 0x3399FF);
        uint32_t* pixels = view.ownImage();
        view.renderTerrain(pixels, width, height, 0, 0, width, height);
        view.moveForward(kTerrainUnit / 3);
        for (int32_t l = 3; l < width - 7; l += strip)
            view.renderTerrain(pixels, width, height, l, 5, std::min(l + strip, width - 7), height - 2);
        return {pixels, pixels + width * height};
    }

    // Ground pixels with a channel at 255: the texture has none, so each was clamped.
    static int32_t clampedPixels(const std::vector<uint32_t>& pixels) {
        int32_t count = 0;
        for (const uint32_t p : pixels)
            count += p >> 24 != 0xFF && ((p & 0xFF) == 0xFF || (p & 0xFF00) == 0xFF00 || (p & 0xFF0000) == 0xFF0000);
        return count;
    }

    FakeHost m_host;
};

TEST_F(LanesAgainstReference, DrawWhatTheReferenceDraws) {
    const std::pair<int32_t, int32_t> sizes[] = {{240, 320}, {203, 150}};
    for (const bool crossing : {false, true}) {
        for (const Camera& camera : kCameras) {
            for (const auto& [width, height] : sizes) {
                for (const int32_t strip : {width, 20}) {
                    const std::string where = std::string(camera.name) + ", " + std::to_string(width) + " x " +
                                              std::to_string(height) + " in strips of " + std::to_string(strip) +
                                              (crossing ? ", a row crossing" : "");
                    Ref<Vterrain> reference = terrainView(width, height, rampsAndHills, brightTexel);
                    Ref<Vterrain> lanes = terrainView(width, height, rampsAndHills, brightTexel);
                    if (crossing) {
                        for (Vterrain* view : {reference.get(), lanes.get()})
                            view->m_map->m_orderedRows[view->m_map->m_height / 2] = 0;
                    }
                    allowLanes(false);
                    const std::vector<uint32_t> expected = draw(*reference, camera, width, height, strip);
                    allowLanes(true);
                    const std::vector<uint32_t> drawn = draw(*lanes, camera, width, height, strip);
                    if (camera.saturates) {
                        EXPECT_GT(clampedPixels(expected), width * height / 50) << where;
                    }
                    int32_t differing = 0, first = -1;
                    for (size_t i = 0; i < drawn.size(); ++i) {
                        if (drawn[i] == expected[i]) continue;
                        if (differing++ == 0) first = static_cast<int32_t>(i);
                    }
                    ASSERT_EQ(differing, 0) << where << ": first at " << first % width << "," << first / width
                                            << std::hex << " 0x" << drawn[first] << " instead of 0x" << expected[first];
                    reference->dispose();
                    lanes->dispose();
                }
            }
        }
    }
}

}  // namespace
}  // namespace korvane::test
