// The terrain map's heights: decoding from colours, rasterising, smoothing, craters, shading, and the
// interpolated height query with its wrap.
#include <gtest/gtest.h>

#include "tests/vector/MapFixture.h"
#include "vector/MapQuery.h"

namespace korvane::test {
namespace {

Ref<VpolyTerrain> flatMap(int32_t height) {
    Ref<VpolyTerrain> map = make<VpolyTerrain>();
    map->init(512, 512, 16, 64);
    map->finish();
    map->setStyleColour(0, height);
    map->buildHeights();
    return map;
}

// Height 0x20 everywhere, a square of height 0x60 over map pixels 100..300 (cells 50..150), heights built.
Ref<VpolyTerrain> squareOnPlain(MapFixture& fixture) {
    fixture.writeShapes({0x000020, 0x000060},
                        {MapFixture::rectangle(0, 0, 8192, 8192, 1), MapFixture::rectangle(1600, 1600, 4800, 4800, 2, 1)});
    Ref<VpolyTerrain> map = fixture.load();
    map->setStyleColour(0, map->m_styleColour[1]);
    map->buildHeights();
    return map;
}

TEST(TerrainHeights, StyleHeightIsTheLowestNonZeroByte) {
    Ref<VpolyTerrain> map = make<VpolyTerrain>();
    map->initStyles(4);
    const std::pair<int32_t, int32_t> cases[] = {{0x00304000, 0x40}, {0x00FF0000, 0xFF}, {0, 0}, {0x00102030, 0x30}};
    for (auto [colour, height] : cases) {
        map->setStyleColour(1, colour);
        EXPECT_EQ(map->styleHeight(1), height) << std::hex << colour;
    }
}

TEST(TerrainHeights, SmoothingKeepsFlatRowsAndSpreadsASpike) {
    Ref<VpolyTerrain> map = make<VpolyTerrain>();
    ByteArray src = allocByte(65536), dst = allocByte(65536);
    for (int32_t c = 0; c < 256; ++c) src[c] = 9;  // row 0: all equal
    src[256 + 100] = 4;                            // row 1: one spike
    map->smoothPass(dst, src, 256, 256, 0);
    for (int32_t c = 0; c < 256; ++c) EXPECT_EQ(dst[c * 256], 9);
    EXPECT_EQ(dst[99 * 256 + 1], 1);
    EXPECT_EQ(dst[100 * 256 + 1], 2);
    EXPECT_EQ(dst[101 * 256 + 1], 1);
    EXPECT_EQ(dst[98 * 256 + 1], 0);
}

TEST(TerrainHeights, BuildHeightsRasterisesRegionsAndSmoothsTheirRims) {
    MapFixture fixture;
    Ref<VpolyTerrain> map = squareOnPlain(fixture);
    EXPECT_EQ(map->m_baseHeight, 0x20 * 4096);
    EXPECT_EQ(map->m_heights[100 * 256 + 100], 0x60);
    EXPECT_EQ(map->m_heights[10 * 256 + 10], 0x20);
    EXPECT_EQ(map->m_heights[200 * 256 + 20], 0x20);
    const int32_t rim = map->m_heights[100 * 256 + 50];
    EXPECT_GT(rim, 0x20);
    EXPECT_LT(rim, 0x60);
}

TEST(TerrainHeights, HeightQueryInterpolatesAndWraps) {
    Ref<VpolyTerrain> map = flatMap(10);
    for (int32_t p : {0, 0x12345, 0x7FFFFF, -0x40000}) EXPECT_EQ(mapHeightAt(map, p, p * 3), 10 << 12);
    for (int32_t i = 0; i < 65536; ++i) map->m_heights[i] = 0;
    map->m_heights[7 * 256 + 2] = 16;
    EXPECT_EQ(mapHeightAt(map, 0x18000, 7 << 16), 0x8000);
    // Right of column 255 comes column 0 of the next row.
    map->m_heights[8 * 256 + 0] = 32;
    EXPECT_EQ(mapHeightAt(map, (255 << 16) + 0x8000, 7 << 16), 0x10000);
    EXPECT_EQ(mapHeightAt(map, (255 << 16) + 0x8000 + (256 << 16), (7 << 16) - (256 << 16)), 0x10000);
}

TEST(TerrainHeights, CraterLowersCellsInsideItsCircleOnce) {
    Ref<VpolyTerrain> map = flatMap(0x40);
    // A radius under half a cell centred near corner (20, 30) reaches only that corner.
    EXPECT_TRUE(map->carveCrater((20 << 16) + 0x1000, 0x30000, (30 << 16) - 0x1000, 0x6000));
    for (int32_t i = 0; i < 65536; ++i) {
        if (i == 30 * 256 + 20) continue;
        ASSERT_EQ(map->m_heights[i], 0x40) << i;
    }
    EXPECT_LT(map->m_heights[30 * 256 + 20], 0x40);
    EXPECT_FALSE(map->carveCrater((20 << 16) + 0x1000, 0x30000, (30 << 16) - 0x1000, 0x6000));
    // A wide bowl: deepest at its centre, never raising a cell, clipped at the grid's edge.
    EXPECT_TRUE(map->carveCrater(0x10000, 0x50000, 0x10000, 0x40000));
    EXPECT_EQ(map->m_heights[1 * 256 + 1], 16);
    EXPECT_LT(map->m_heights[1 * 256 + 1], map->m_heights[1 * 256 + 3]);
    EXPECT_EQ(map->m_heights[200 * 256 + 200], 0x40);
}

TEST(TerrainHeights, ShadeScalesChannelsBySlope) {
    Ref<VpolyTerrain> map = make<VpolyTerrain>();
    EXPECT_EQ(static_cast<uint32_t>(map->shade(0x00808080, 0)), 0xFF808080u);
    EXPECT_EQ(static_cast<uint32_t>(map->shade(static_cast<int32_t>(0xFF808080u), -0x4001)), 0x7F404040u);
    EXPECT_EQ(static_cast<uint32_t>(map->shade(0x00808080, 0x10000)), 0xFFA0A0A0u);
    EXPECT_EQ(static_cast<uint32_t>(map->shade(0x00F08000, 8192)), 0xFFFFA000u);
    EXPECT_EQ(static_cast<uint32_t>(map->shade(0x00808080, -0x4000)), 0xFF404040u);
}

TEST(TerrainDrawing, MapIsDrawnWithStyleColoursAtAnyScale) {
    MapFixture fixture;
    Ref<VpolyTerrain> map = squareOnPlain(fixture);
    for (int32_t scale : {0x8000, 0x10000, 0x20000}) {
        map->m_drawScale = scale;
        std::vector<uint32_t> pixels(64 * 64, 0);
        const int32_t k = 0x40000000 / scale;
        // Map pixel 200 at screen column 0 and row 0.
        map->m_left = -static_cast<int32_t>((200LL << 15) / k);
        map->m_top = map->m_left;
        map->draw(pixels.data(), 64, 64, 0, 0, 64, 64);
        EXPECT_EQ(pixels[10 * 64 + 10] & 0xFFFFFF, 0x60u) << scale;
        map->m_left = 0;
        map->m_top = 0;
        map->draw(pixels.data(), 64, 64, 0, 0, 64, 64);
        EXPECT_EQ(pixels[10 * 64 + 10] & 0xFFFFFF, 0x20u) << scale;
    }
}

// The styles' textures: a 64 x 64 picture is drawn texel by texel at scale 1, any other size as the flat colour.
TEST(TerrainDrawing, MapIsDrawnWithTheStylesTexturesWhereTheLibraryHasThem) {
    class Pictures : public Vilib {
    public:
        Pictures() : Vilib(nullptr, "none") {
            for (int32_t k = 0; k < 2; ++k) {
                m_pictures[k] = make<Vpicture>();
                m_pictures[k]->m_width = m_pictures[k]->m_height = static_cast<int16_t>(k == 0 ? 64 : 32);
                m_pictures[k]->m_pixels = allocInt(64 * 64);
                for (int32_t i = 0; i < 64 * 64; ++i) m_pictures[k]->m_pixels[i] = 0x00010000 * (i & 63) + (i >> 6);
            }
        }
        Ref<Vpicture> getPicture(int32_t index) override { return index < 2 ? m_pictures[index] : nullptr; }
        Ref<Vpicture> m_pictures[2];
    };
    MapFixture fixture;
    Ref<VpolyTerrain> map = squareOnPlain(fixture);
    Ref<Pictures> pictures = make<Pictures>();
    map->setStyleTexture(0, pictures, 0);
    map->setStyleTexture(1, pictures, 0);
    map->setStyleTexture(2, pictures, 1);
    map->m_drawScale = 0x8000;
    std::vector<uint32_t> pixels(64 * 64, 0);
    // Map pixels 0..63 of the plain: the texels as they are, two to a map pixel, repeating; the flat plain
    // shades nothing.
    map->draw(pixels.data(), 64, 64, 0, 0, 64, 64);
    for (int32_t y = 0; y < 64; y += 7) {
        for (int32_t x = 0; x < 64; x += 5) {
            const uint32_t texel = 0x10000u * ((2 * x) & 63) + ((2 * y) & 63);
            ASSERT_EQ(pixels[y * 64 + x], texel) << x << ", " << y;
        }
    }
    // Map pixels 200..263 inside the square, whose 32 x 32 picture does not fit: its flat colour.
    map->m_left = map->m_top = -200;
    map->draw(pixels.data(), 64, 64, 0, 0, 64, 64);
    EXPECT_EQ(pixels[10 * 64 + 10], 0xFF000060u);
}

}  // namespace
}  // namespace korvane::test
