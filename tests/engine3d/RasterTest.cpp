// The triangle rasterizer on small buffers: winding, span edges, depth rule, shading, texture addressing,
// splitting and the near plane.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "engine3d/Raster.h"

namespace korvane {
namespace {

constexpr int32_t kPixel = 1 << 15;
constexpr int32_t kZ = 4 << 16;  // four units away

class RasterTest : public ::testing::Test {
protected:
    void SetUp() override { reset(0x00000000u); }

    // Far-depth background, so any triangle passes the depth test.
    void reset(uint32_t colour) {
        m_pixels.assign(kSize * kSize, 0xFF000000u | colour);
        m_depth.assign(kSize * kSize, 0x7FFF);
        m_target.pixels = m_pixels.data();
        m_target.depthLow = m_depth.data();
        m_target.width = kSize;
        m_target.clipRight = m_target.clipBottom = kSize;
        m_target.focal = 100;
        m_target.centerX = m_target.centerY = (kSize / 2) * kPixel;
    }

    // A corner on the screen at whole or fractional pixels, at depth z, with the camera position that
    // projects there (the splitter projects midpoints from it).
    RasterCorner at(double x, double y, int32_t z = kZ) const {
        RasterCorner c;
        c.sx = static_cast<int32_t>(x * kPixel);
        c.sy = static_cast<int32_t>(y * kPixel);
        c.x = static_cast<int32_t>((int64_t{c.sx} - m_target.centerX) * z / (int64_t{m_target.focal} << 15));
        c.y = static_cast<int32_t>((int64_t{m_target.centerY} - c.sy) * z / (int64_t{m_target.focal} << 15));
        c.z = z;
        c.w = static_cast<int32_t>((int64_t{1} << 45) / z);
        return c;
    }
    // A corner given in camera space, projected as the view does.
    RasterCorner camera(int32_t x, int32_t y, int32_t z) const {
        RasterCorner c;
        c.x = x;
        c.y = y;
        c.z = z;
        if (z < 0x10000) {
            c.w = kNotProjected;
            return c;
        }
        const int64_t q = (int64_t{1} << 45) / z;
        c.w = static_cast<int32_t>(q);
        c.sx = static_cast<int32_t>(m_target.centerX + ((q * m_target.focal * x) >> 30));
        c.sy = static_cast<int32_t>(m_target.centerY - ((q * m_target.focal * y) >> 30));
        return c;
    }

    bool drawn(int x, int y) const { return (m_pixels[y * kSize + x] & 0xFFFFFF) == (m_texture.colour & 0xFFFFFF); }
    int drawnCount() const {
        int n = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) n += drawn(x, y);
        }
        return n;
    }
    void render(const RasterCorner& a, const RasterCorner& b, const RasterCorner& c) {
        renderTriangle(m_target, m_texture, a, b, c);
    }

    static constexpr int kSize = 200;
    std::vector<uint32_t> m_pixels;
    std::vector<uint16_t> m_depth;
    RasterTarget m_target;
    RasterTexture m_texture{nullptr, 0, 0, 0x00FF00};
};

TEST_F(RasterTest, OnlyClockwiseTrianglesAreDrawn) {
    render(at(2, 2), at(2, 10), at(10, 2));  // counter-clockwise on the screen
    EXPECT_EQ(drawnCount(), 0);
    render(at(2, 2), at(6, 6), at(10, 10));  // no area
    EXPECT_EQ(drawnCount(), 0);
    render(at(2, 2), at(10, 2), at(2, 10));
    EXPECT_GT(drawnCount(), 0);
}

TEST_F(RasterTest, SpansStartOnTheirLeftBoundaryAndStopBeforeTheirRight) {
    render(at(2, 2), at(10, 2), at(2, 10));
    // Row 2 covers x 2..9: the left edge at 2.0 includes pixel 2, the right edge at 10.0 excludes pixel 10.
    EXPECT_FALSE(drawn(1, 2));
    EXPECT_TRUE(drawn(2, 2));
    EXPECT_TRUE(drawn(9, 2));
    EXPECT_FALSE(drawn(10, 2));
    // Rows from 2 to 9; the bottom corner's row 10 is not drawn.
    EXPECT_TRUE(drawn(2, 9));
    EXPECT_FALSE(drawn(2, 10));
    EXPECT_FALSE(drawn(2, 1));
    EXPECT_EQ(drawnCount(), 8 + 7 + 6 + 5 + 4 + 3 + 2 + 1);
}

TEST_F(RasterTest, EqualDepthKeepsTheOldColour) {
    // Pixel (3, 3) holds exactly the triangle's depth, pixel (4, 3) a nearer one, pixel (5, 3) a farther one.
    auto store = [&](int x, int32_t z) {
        m_pixels[3 * kSize + x] = 0x00123456u | (static_cast<uint32_t>(z >> 15) << 24);
        m_depth[3 * kSize + x] = static_cast<uint16_t>(z & 0x7FFF);
    };
    store(3, kZ);
    store(4, kZ - 1);
    store(5, kZ + 1);
    render(at(2, 2), at(10, 2), at(2, 10));
    EXPECT_EQ(m_pixels[3 * kSize + 3] & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(m_pixels[3 * kSize + 4] & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(m_pixels[3 * kSize + 5], 0x0000FF00u | (static_cast<uint32_t>(kZ >> 15) << 24));
    EXPECT_EQ(m_depth[3 * kSize + 5], kZ & 0x7FFF);
}

// The whole depth of a pixel (its top byte over the 15 low bits kept apart).
int32_t storedDepth(uint32_t pixel, uint16_t low) { return static_cast<int32_t>((pixel >> 24) << 15 | low); }

// A triangle whose depth crosses several depth bytes inside its spans, lit, in shadow or both, drawn again
// over itself: moving every corner by a depth step moves every pixel's depth by the same step, so at the same
// depth nothing changes, one step nearer every pixel is redrawn and one step farther none.
TEST_F(RasterTest, RedrawnTrianglePassesTheDepthTestOnlyWhenNearer) {
    for (const int32_t shade : {0, -0x400000, -0x200000}) {
        reset(0);
        auto draw = [&](int32_t dz, uint32_t colour) {
            const RasterTexture flat{nullptr, 0, 0, colour};
            const FillCorner a{20 * kPixel + 123, 10 * kPixel, 0x3F000 + dz, 0, 0, shade - 0x40000};
            const FillCorner b{10 * kPixel, 70 * kPixel + 4567, 0x52000 + dz, 0, 0, shade + 0x30000};
            const FillCorner c{70 * kPixel + 999, 40 * kPixel, 0x21000 + dz, 0, 0, shade};
            fillTriangle(m_target, flat, a, b, c);
        };
        draw(0, 0x102030);
        const std::vector<uint32_t> pixels = m_pixels;
        const std::vector<uint16_t> depth = m_depth;
        int drawnPixels = 0;
        for (uint32_t p : pixels) drawnPixels += (p & 0xFFFFFF) != 0;
        ASSERT_GT(drawnPixels, 1000) << shade;
        draw(0, 0x405060);
        EXPECT_EQ(m_pixels, pixels) << shade;
        draw(1, 0x405060);
        EXPECT_EQ(m_pixels, pixels) << shade;
        draw(-1, 0x708090);
        for (size_t i = 0; i < m_pixels.size(); ++i) {
            if ((pixels[i] & 0xFFFFFF) == 0) continue;
            ASSERT_NE(m_pixels[i] & 0xFFFFFF, pixels[i] & 0xFFFFFF) << "pixel " << i << ", shade " << shade;
            ASSERT_EQ(storedDepth(m_pixels[i], m_depth[i]), storedDepth(pixels[i], depth[i]) - 1) << "pixel " << i;
        }
    }
}

// A triangle whose left edge lies at one depth byte and on the lit side while its spans run on into the next
// byte and into the shadow: each pixel gets its own byte and shade, the depth rising and the shade falling
// once along the row.
TEST_F(RasterTest, SpansCarryTheirValuesPastTheLeftEdgesByteAndShade) {
    const RasterTexture flat{nullptr, 0, 0, 0xFF8040};
    const FillCorner a{10 * kPixel, 10 * kPixel, 0x40000, 0, 0, 0}, b{10 * kPixel, 60 * kPixel, 0x40000, 0, 0, 0},
        c{60 * kPixel, 35 * kPixel, 0x49000, 0, 0, -0x300000};
    fillTriangle(m_target, flat, a, b, c);
    for (int y = 11; y < 60; ++y) {
        int32_t previous = -1;
        bool shadow = false;
        for (int x = 10; x < 60; ++x) {
            const uint32_t pixel = m_pixels[y * kSize + x];
            if ((pixel & 0xFFFFFF) == 0) continue;
            ASSERT_LE(m_depth[y * kSize + x], 0x7FFF) << x << ", " << y;
            const int32_t depth = storedDepth(pixel, m_depth[y * kSize + x]);
            ASSERT_GT(depth, previous) << x << ", " << y;
            previous = depth;
            shadow = shadow || (pixel & 0xFFFFFF) == 0x7F4020;
            ASSERT_EQ(pixel & 0xFFFFFF, shadow ? 0x7F4020u : 0xFF8040u) << x << ", " << y;
        }
        if (y == 35) {
            EXPECT_GE(previous >> 15, 9);
            EXPECT_TRUE(shadow);
        }
    }
}

// Stored depths are a byte over 15 bits: a depth of 2^23 or more is behind every one of them, a negative
// depth before every one, stored with its byte cut to 8 bits.
TEST_F(RasterTest, DepthsBeyondTheStoredRangeAreFartherOrNearerThanAll) {
    struct Case {
        uint32_t storedByte;
        uint16_t storedLow;
        int32_t z;
        bool drawn;
    };
    const Case cases[] = {{0xFF, 0x7FFF, 0x800000, false}, {0xFF, 0x7FFF, 0x7FFFFE, true},
                          {0x00, 0x0000, -5, true},        {0x00, 0x0000, 0, false},
                          {0x00, 0x0000, -0x123456, true}, {0xFF, 0x7FFF, 0x7FFFFF, false}};
    for (const Case& c : cases) {
        m_pixels.assign(kSize * kSize, c.storedByte << 24 | 0x112233);
        m_depth.assign(kSize * kSize, c.storedLow);
        const RasterTexture flat{nullptr, 0, 0, 0x445566};
        const FillCorner a{2 * kPixel, 2 * kPixel, c.z, 0, 0, 0}, b{2 * kPixel, 12 * kPixel, c.z, 0, 0, 0},
            d{12 * kPixel, 2 * kPixel, c.z, 0, 0, 0};
        fillTriangle(m_target, flat, a, b, d);
        const uint32_t expected =
            c.drawn ? (static_cast<uint32_t>(c.z >> 15) << 24 | 0x445566) : c.storedByte << 24 | 0x112233;
        EXPECT_EQ(m_pixels[3 * kSize + 3], expected) << "z " << c.z;
        EXPECT_EQ(m_depth[3 * kSize + 3], c.drawn ? (c.z & 0x7FFF) : c.storedLow) << "z " << c.z;
    }
}

TEST_F(RasterTest, ShadowSideIsHalfBright) {
    m_texture.colour = 0xFF8040;
    struct Case {
        int32_t shade;
        uint32_t colour;
    };
    for (const Case c : {Case{-0x200000, 0x7F4020}, Case{-0x1FFFFF, 0xFF8040}, Case{0, 0xFF8040}}) {
        reset(0);
        // A small triangle, filled span by span, and a large one, whose rows are filled all alike.
        for (const int size : {8, 50}) {
            RasterCorner a = at(2, 2), b = at(2 + size, 2), d = at(2, 2 + size);
            a.s = b.s = d.s = c.shade;
            render(a, b, d);
            EXPECT_EQ(m_pixels[(1 + size / 2) * kSize + 3] & 0xFFFFFF, c.colour) << c.shade << ", size " << size;
        }
    }
}

TEST_F(RasterTest, TextureRepeatsEvery512UnitsShiftedByTheRepeatShift) {
    // Texel (column, row) holds column + 256 * row; v = 0 reads the bottom row.
    std::vector<int32_t> texels(64 * 64);
    for (int i = 0; i < 64 * 64; ++i) texels[i] = (i % 64) + 256 * (i / 64);
    for (int32_t repeatShift : {0, 1}) {
        reset(0);
        m_texture = {texels.data(), 6, repeatShift, 0};
        RasterCorner a = at(0, 0), b = at(64, 0), c = at(0, 64);
        b.u = 512 << 15;
        render(a, b, c);
        for (int x : {0, 1, 31, 40, 63}) {
            const int32_t column = (x << repeatShift) & 63;
            EXPECT_EQ(m_pixels[x] & 0xFFFFFF, static_cast<uint32_t>(column + 256 * 63)) << x << " shift " << repeatShift;
        }
    }
}

TEST_F(RasterTest, LargeTrianglesAreSplitWithoutGaps) {
    // Two triangles of a 180 x 150 rectangle, split into pieces of 64 pixels at most: no gaps inside,
    // nothing beyond its edges (midpoints are projected again, so an edge may move by a pixel).
    render(at(10, 20), at(190, 20), at(10, 170));
    render(at(190, 20), at(190, 170), at(10, 170));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (x >= 11 && x < 189 && y >= 21 && y < 169) {
                ASSERT_TRUE(drawn(x, y)) << x << ", " << y;
            } else if (x < 9 || x > 190 || y < 19 || y > 170) {
                ASSERT_FALSE(drawn(x, y)) << x << ", " << y;
            }
        }
    }
}

TEST_F(RasterTest, ClipRectangleBoundsEveryPixel) {
    m_target.clipLeft = 50;
    m_target.clipTop = 60;
    m_target.clipRight = 120;
    m_target.clipBottom = 130;
    render(at(10, 20), at(190, 20), at(10, 170));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (drawn(x, y)) {
                ASSERT_TRUE(x >= 50 && x < 120 && y >= 60 && y < 130) << x << ", " << y;
            }
        }
    }
    EXPECT_TRUE(drawn(50, 60));
}

TEST_F(RasterTest, CornerBehindTheNearPlaneIsCutAway) {
    // A floor triangle running from 10 units ahead to behind the camera.
    const int32_t unit = 0x10000;
    render(camera(-2 * unit, -unit, 10 * unit), camera(2 * unit, -unit, 10 * unit), camera(0, -unit, -unit));
    const int count = drawnCount();
    EXPECT_GT(count, 0);
    // Nothing of it is drawn above the horizon, where only points behind the camera would land.
    for (int y = 0; y < kSize / 2; ++y) {
        for (int x = 0; x < kSize; ++x) ASSERT_FALSE(drawn(x, y)) << x << ", " << y;
    }
    // A triangle wholly nearer than the plane draws nothing.
    reset(0);
    render(camera(-unit, -unit, unit / 2), camera(unit, -unit, unit / 2), camera(0, -unit, unit / 4));
    EXPECT_EQ(drawnCount(), 0);
}

// Corners of a model with a corrupt scale wrap to the ends of the 32-bit range: the splitter's products
// wrap as the vertex transform's do, and nothing lands outside the clip.
TEST_F(RasterTest, CornersAtTheEndsOfTheRangeDrawOnlyInsideTheClip) {
    m_target.clipLeft = m_target.clipTop = 50;
    m_target.clipRight = m_target.clipBottom = 150;
    RasterCorner behind;
    behind.x = 0x7FFF0000;
    behind.z = 0x8000;
    behind.w = kNotProjected;
    RasterCorner wide = camera(0, 0, 0x30000);
    wide.x = 0x7FFF0000;
    wide.y = -0x7FFF0000;
    wide.sx = INT32_MIN;
    wide.sy = INT32_MAX;
    const RasterCorner centre = camera(0, 0, 0x30000);
    for (const auto& corners : {std::array{behind, wide, centre}, std::array{centre, wide, behind},
                                std::array{wide, centre, behind}}) {
        render(corners[0], corners[1], corners[2]);
    }
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (drawn(x, y)) {
                ASSERT_TRUE(x >= 50 && x < 150 && y >= 50 && y < 150) << x << ", " << y;
            }
        }
    }
}

// Golden pictures of the span filler: overlapping textured triangles at different depths, with the shade
// crossing the shadow limit inside them, in textures of several sizes and repeats and in a flat colour,
// clipped. The hash of colours, depth bytes and low depths pins every pixel.
TEST_F(RasterTest, FilledPixelsMatchTheirGoldenHashes) {
    struct Case {
        int32_t sizeLog2;
        int32_t repeatShift;
        bool flat;
        uint64_t hash;
    };
    const Case cases[] = {{6, 0, false, 0x6a050d71d1b623c8},
                          {6, 2, false, 0x7af4a9be2c23412b},
                          {4, 1, false, 0x16ac1ef5212f7af4},
                          {0, 0, false, 0xb8f127232b9f3730},
                          {6, 0, true, 0xa188650ba68fe990}};
    for (const Case& c : cases) {
        reset(0);
        m_target.clipLeft = 3;
        m_target.clipTop = 5;
        m_target.clipRight = 190;
        m_target.clipBottom = 185;
        std::vector<int32_t> texels(1 << (2 * c.sizeLog2));
        for (uint32_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<int32_t>(i * 2654435761u);
        m_texture = {c.flat ? nullptr : texels.data(), c.sizeLog2, c.repeatShift, 0xC08040};
        for (int k = 0; k < 12; ++k) {
            const double x = 7.3 * k - 5, y = 11.7 * k - 8;
            RasterCorner a = at(x, y, kZ + k * 0x3000), b = at(x + 61.4, y + 13.2, kZ + 0x9000 - k * 0x2000),
                         d = at(x + 9.6, y + 57.9, kZ + 0x5000);
            a.u = k * 0x123456, a.v = -k * 0x54321;
            b.u = a.u + 0x4000000, b.v = a.v + 0x1000000;
            d.u = a.u - 0x800000, d.v = a.v + 0x5000000;
            a.s = -0x400000, b.s = 0x100000, d.s = -0x180000 + k * 0x10000;
            render(a, b, d);
        }
        uint64_t h = 0xcbf29ce484222325ull;
        for (size_t i = 0; i < m_pixels.size(); ++i) {
            h = (h ^ m_pixels[i]) * 0x100000001b3ull;
            h = (h ^ m_depth[i]) * 0x100000001b3ull;
        }
        EXPECT_EQ(h, c.hash) << "size 2^" << c.sizeLog2 << ", repeat " << c.repeatShift << (c.flat ? ", flat" : "")
                             << ": 0x" << std::hex << h;
    }
}

}  // namespace
}  // namespace korvane
