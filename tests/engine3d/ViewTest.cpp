// The 3D view: projection set-up, culling on the box corners, change detection, pictures in 3D, a model
// drawn through the whole pipeline, and a pixel unprojected back into the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine3d/ModelRegistry.h"
#include "engine3d/V3dView.h"
#include "runtime/Runtime.h"
#include "scene/GameKeys.h"
#include "tests/support/FakeHost.h"

namespace korvane {
namespace {

constexpr int32_t kUnit = 0x10000;

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetRuntime();
        m_view = make<V3dView>();
        m_view->setSize(240, 320);
    }
    void TearDown() override {
        m_view->dispose();
        clearModels();
    }

    // One untextured material of colour 0x804020 and no models, and a black background at the far depth.
    void loadOneMaterialOverBlack() {
        const std::vector<uint8_t> file = {1, 0, 4, 'p', 'a', 'i', 'n', 0, 0, 0x00, 0x80, 0x40, 0x20, 0, 0};
        m_host.m_directory = test::makeTempDirectory();
        test::writeFile(m_host.m_directory + "p3d.bin", file);
        loadModels("p3d");
        m_background = make<Vsprite>();
        m_background->setFill(0xFF000000);
        m_background->setSize(240, 320);
        m_background->setDepth(0x7FFFFFFF);
        m_view->add(m_background);
    }

    // A cube of side 2 units (model units of 1/512, scale 128 << 15), faces turned outwards, untextured.
    static Ref<V3dModel> cube() {
        Ref<V3dModel> m = make<V3dModel>();
        m->allocVertices(16);
        for (int32_t i = 0; i < 8; ++i) {
            m->m_vx[i] = (i & 4) ? -512 : 512;
            m->m_vy[i] = (i & 2) ? -512 : 512;
            m->m_vz[i] = (i & 1) ? -512 : 512;
        }
        m->computeBox();
        // Front face (z = +512, towards a camera on +z) only: corners 0 (+,+), 4 (-,+), 6 (-,-), 2 (+,-).
        m->allocFaces(2);
        const int16_t faces[2][3] = {{4, 0, 6}, {0, 2, 6}};
        for (int f = 0; f < 2; ++f) {
            m->m_faceV0[f] = faces[f][0];
            m->m_faceV1[f] = faces[f][1];
            m->m_faceV2[f] = faces[f][2];
        }
        m->m_scale = 128 << 15;
        return m;
    }

    // A square of side 2 units facing +z, cut into 8 x 8 cells of two triangles each.
    static Ref<V3dModel> grid() {
        constexpr int32_t kCells = 8, kSide = kCells + 1;
        Ref<V3dModel> m = make<V3dModel>();
        m->allocVertices(kSide * kSide + 8);
        for (int32_t i = 0; i < kSide * kSide; ++i) {
            m->m_vx[i] = static_cast<int16_t>((i % kSide) * 128 - 512);
            m->m_vy[i] = static_cast<int16_t>((i / kSide) * 128 - 512);
        }
        m->computeBox();
        m->allocFaces(2 * kCells * kCells);
        for (int32_t cell = 0; cell < kCells * kCells; ++cell) {
            const int32_t bottomLeft = cell / kCells * kSide + cell % kCells;
            const int32_t bottomRight = bottomLeft + 1, topLeft = bottomLeft + kSide, topRight = topLeft + 1;
            const int32_t faces[2][3] = {{topLeft, topRight, bottomLeft}, {topRight, bottomRight, bottomLeft}};
            for (int32_t f = 0; f < 2; ++f) {
                m->m_faceV0[2 * cell + f] = static_cast<int16_t>(faces[f][0]);
                m->m_faceV1[2 * cell + f] = static_cast<int16_t>(faces[f][1]);
                m->m_faceV2[2 * cell + f] = static_cast<int16_t>(faces[f][2]);
            }
        }
        m->m_scale = 128 << 15;
        return m;
    }

    // A node at (0, 0, z) in front of the camera at the origin (the camera looks along -z).
    Ref<Vsprite> nodeAt(int32_t z) {
        Ref<Vsprite> node = make<Vsprite>();
        node->m_model = cube();
        node->setPosition3(0, 0, z);
        m_view->add(node);
        return node;
    }

    test::FakeHost m_host;
    Ref<V3dView> m_view;
    Ref<Vsprite> m_background;
};

TEST_F(ViewTest, SizeSetsProjection) {
    EXPECT_EQ(m_view->m_focal, 420);
    EXPECT_EQ(m_view->m_centerX, 120 * 0x8000);
    EXPECT_EQ(m_view->m_centerY, 160 * 0x8000);
    EXPECT_EQ(m_view->m_depthLow.length(), 240 * 320);
    m_view->setHorizon(4096);
    EXPECT_EQ(m_view->m_centerY, 40 * 0x8000);
    // Later sizes wait for applySize; the last request wins.
    m_view->setSize(100, 100);
    m_view->setSize(120, 80);
    EXPECT_EQ(m_view->m_width, 240);
    EXPECT_TRUE(m_view->applySize());
    EXPECT_EQ(m_view->m_width, 120);
    EXPECT_EQ(m_view->m_focal, 140);
    EXPECT_FALSE(m_view->applySize());
}

TEST_F(ViewTest, StillNodeUnderStillCameraDirtiesNothing) {
    Ref<Vsprite> node = nodeAt(-10 * kUnit);
    m_view->place(0, 0, 0x8000);
    EXPECT_GT(node->m_right, node->m_left);
    EXPECT_GT(m_view->m_dirtyCount, 0);
    m_view->m_dirtyCount = 0;
    m_view->place(0, 0, 0x8000);
    EXPECT_EQ(m_view->m_dirtyCount, 0);
    // Moving the camera re-projects it.
    m_view->m_x3 = kUnit;
    m_view->place(0, 0, 0x8000);
    EXPECT_GT(m_view->m_dirtyCount, 0);
}

TEST_F(ViewTest, NodesOutsideTheDepthRangeAreNotShown) {
    struct Case {
        const char* what;
        int32_t z;
        int32_t far;
        bool shown;
    };
    const Case cases[] = {
        {"in range", -10 * kUnit, 0x7FFFFFFF, true},
        {"box wholly nearer than one unit", 0, 0x7FFFFFFF, false},
        {"a corner beyond the far limit", -10 * kUnit, 10 * kUnit, false},
        {"behind the camera", 20 * kUnit, 0x7FFFFFFF, false},
    };
    for (const Case& c : cases) {
        m_view->m_far = c.far;
        Ref<Vsprite> node = nodeAt(c.z);
        // A tiny cube so that the one at the camera lies within the near plane.
        if (c.z == 0) modelOf(node)->m_scale = 16 << 15;
        m_view->place(0, 0, 0x8000);
        EXPECT_EQ(node->m_right > node->m_left, c.shown) << c.what;
        EXPECT_EQ(node->m_depth != 0, c.shown) << c.what;
        m_view->remove(node);
    }
}

TEST_F(ViewTest, PictureNodeScalesWithDistance) {
    Ref<Vsprite> picture = make<Vsprite>();
    picture->m_picture = 0;
    picture->m_world = make<Vmat>();
    picture->setPosition3(0, 0, -2 * kUnit);
    m_view->add(picture);
    m_view->place(0, 0, 0x8000);
    EXPECT_EQ(picture->m_drawScale, 0x348000);
    EXPECT_EQ(picture->m_depth, 2 * kUnit);
}

TEST_F(ViewTest, ModelIsDrawnLitWithItsDepth) {
    loadOneMaterialOverBlack();
    ASSERT_EQ(materialCount(), 1);
    Ref<Vsprite> node = nodeAt(-10 * kUnit);
    m_view->place(0, 0, 0x8000);
    m_view->Vsprite::draw(reinterpret_cast<uint32_t*>(m_view->m_pixels.data()), 240, 320, 0, 0, 240, 320);
    // The face looks at the camera, at right angles to the light from above: the shadow side.
    const uint32_t centre = static_cast<uint32_t>(m_view->m_pixels[160 * 240 + 120]);
    EXPECT_EQ(centre & 0xFFFFFF, 0x402010u);
    EXPECT_EQ(centre >> 24, static_cast<uint32_t>((9 * kUnit) >> 15));
    EXPECT_EQ(static_cast<uint32_t>(m_view->m_pixels[0]) & 0xFFFFFF, 0u);
}

// A pass drawn whole or in columns `strip` wide over a black background, from cleared depths.
std::vector<int32_t> drawPass(V3dView& view, int32_t strip) {
    view.place(0, 0, 0x8000);
    for (int32_t i = 0; i < view.m_depthLow.length(); ++i) view.m_depthLow[i] = 0;
    auto* pixels = reinterpret_cast<uint32_t*>(view.m_pixels.data());
    for (int32_t l = 0; l < view.m_width; l += strip) view.Vsprite::draw(pixels, 240, 320, l, 0, l + strip, 320);
    return {view.m_pixels.data(), view.m_pixels.data() + view.m_pixels.length()};
}

TEST_F(ViewTest, AModelDrawnInStripsMatchesItDrawnWhole) {
    loadOneMaterialOverBlack();
    Ref<Vsprite> node = nodeAt(-10 * kUnit);
    node->m_model = grid();
    node->m_angleY = 0x1000;
    const std::vector<int32_t> whole = drawPass(*m_view, 240);
    EXPECT_EQ(drawPass(*m_view, 20), whole);
    EXPECT_EQ(drawPass(*m_view, 7), whole);
    // A node moved between passes is projected afresh, however it is cut.
    node->setPosition3(2 * kUnit, kUnit, -8 * kUnit);
    const std::vector<int32_t> strips = drawPass(*m_view, 20);
    EXPECT_NE(strips, whole);
    EXPECT_EQ(drawPass(*m_view, 240), strips);
}

TEST_F(ViewTest, ViewerShowsTheModelUntilKeySix) {
    const std::vector<uint8_t> file = {1, 0, 4, 'p', 'a', 'i', 'n', 0, 0, 0x00, 0xFF, 0xFF, 0xFF, 0, 0};
    m_host.m_directory = test::makeTempDirectory();
    test::writeFile(m_host.m_directory + "p3d.bin", file);
    loadModels("p3d");
    Ref<V3dModel> model = cube();
    model->m_name = literal("cube");
    registerModel(model);
    m_view->queueKey(kKeyRight);
    m_view->queueKey(kKeySoftRight);
    Ref<ModelViewer> viewer = m_view->viewModel("cube", 0x4000);
    ASSERT_TRUE(viewer);
    for (int32_t key = 0; viewer->step(*m_view, key); key = m_view->nextKey()) m_view->renderAndWait(0, 0);
    // The camera stood back until the cube took at most half the width; the viewer took its nodes away.
    int32_t left = 240, right = 0;
    for (int32_t x = 0; x < 240; ++x) {
        if ((static_cast<uint32_t>(m_view->m_pixels[160 * 240 + x]) & 0xFFFFFF) == 0x5A6E82u) continue;
        left = std::min(left, x);
        right = std::max(right, x + 1);
    }
    EXPECT_GT(right - left, 40);
    EXPECT_LE(right - left, 120);
    EXPECT_EQ(m_view->m_firstChild, nullptr);
}

TEST_F(ViewTest, WireTrianglesAreDrawnWhenFrontFacing) {
    for (int32_t i = 0; i < m_view->m_pixels.length(); ++i) m_view->m_pixels[i] = 0xFFFFFF;
    m_view->m_clipRight = 240;
    m_view->m_clipBottom = 320;
    const auto point = [](int32_t x, int32_t y) { return WirePoint{x << 15, y << 15, 0x1000}; };
    m_view->drawWireTriangle(point(10, 10), point(10, 50), point(50, 10));  // counter-clockwise
    EXPECT_EQ(m_view->m_pixels[10 * 240 + 30], 0xFFFFFF);
    m_view->drawWireTriangle(point(10, 10), point(50, 10), point(10, 50));
    EXPECT_EQ(m_view->m_pixels[10 * 240 + 30], 0);
    EXPECT_EQ(m_view->m_pixels[30 * 240 + 10], 0);
    EXPECT_EQ(m_view->m_pixels[20 * 240 + 20], 0xFFFFFF);
}

// From a pixel back to the world: the depth byte, the pixel's offset from the centre and the camera's turn.
class UnprojectTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_view->setPosition3(10 * kUnit, 2 * kUnit, 30 * kUnit);
        m_centreX = m_view->m_centerX >> kFixedShift;
        m_centreY = m_view->m_centerY >> kFixedShift;
    }

    // Gives the pixel a depth byte, keeping its colour.
    void setDepthByte(int32_t x, int32_t y, uint32_t byte) {
        int32_t& pixel = m_view->m_pixels[y * m_view->m_width + x];
        pixel = static_cast<int32_t>((static_cast<uint32_t>(pixel) & 0xFFFFFFu) | (byte << 24));
    }
    Ref<Vector> unproject(int32_t x, int32_t y) {
        Ref<Vector> p = make<Vector>();
        unprojectPixel(*m_view, x, y, p);
        return p;
    }

    int32_t m_centreX = 0;
    int32_t m_centreY = 0;
};

TEST_F(UnprojectTest, TheDepthByteCountsHalfUnits) {
    EXPECT_EQ(pixelDepth(0x00FFFFFFu), 0);
    EXPECT_EQ(pixelDepth(0x01000000u), kUnit / 2);
    EXPECT_EQ(pixelDepth(0x14ABCDEFu), 10 * kUnit);
    EXPECT_EQ(pixelDepth(0xFF000000u), 255 * kUnit / 2);
}

// The camera looks along -z when not turned; a quarter turn to the left looks along -x.
TEST_F(UnprojectTest, TheCentrePixelLiesStraightAheadAtItsDepth) {
    struct Case {
        int32_t yaw;
        int32_t aheadX, aheadZ;
    };
    const Case cases[] = {{0, 0, -1}, {kQuarterTurn, -1, 0}, {kHalfTurn, 0, 1}, {-kQuarterTurn, 1, 0}};
    setDepthByte(m_centreX, m_centreY, 20);
    for (const Case& c : cases) {
        m_view->m_angleY = c.yaw;
        const Ref<Vector> p = unproject(m_centreX, m_centreY);
        EXPECT_NEAR(p->m_x, 10 * kUnit + c.aheadX * 10 * kUnit, 64) << "yaw " << c.yaw;
        EXPECT_NEAR(p->m_y, 2 * kUnit, 64) << "yaw " << c.yaw;
        EXPECT_NEAR(p->m_z, 30 * kUnit + c.aheadZ * 10 * kUnit, 64) << "yaw " << c.yaw;
    }
}

// A pixel off the centre lies as far to the side, at its depth, as the projection puts it on the screen.
TEST_F(UnprojectTest, APixelOffTheCentreProjectsBackOntoItself) {
    const int32_t x = m_centreX + 40;
    const int32_t y = m_centreY - 30;
    setDepthByte(x, y, 8);
    const Ref<Vector> p = unproject(x, y);
    const int64_t depth = 4 * kUnit;
    EXPECT_EQ(p->m_z, 30 * kUnit - depth);
    // Screen offsets from the centre in 17.15 pixels, to an eighth of a pixel.
    const int64_t right = (int64_t{x} << kFixedShift) - m_view->m_centerX;
    const int64_t up = m_view->m_centerY - (int64_t{y} << kFixedShift);
    EXPECT_NEAR(((p->m_x - 10 * kUnit) * int64_t{m_view->m_focal} << kFixedShift) / depth, right, 1 << 12);
    EXPECT_NEAR(((p->m_y - 2 * kUnit) * int64_t{m_view->m_focal} << kFixedShift) / depth, up, 1 << 12);
}

TEST_F(UnprojectTest, APixelWithoutDepthOrOutsideTheViewStandsHalfAUnitAhead) {
    setDepthByte(m_centreX, m_centreY, 0);
    for (const auto& [x, y] : {std::pair{m_centreX, m_centreY}, std::pair{-1, m_centreY}, std::pair{m_centreX, 320},
                               std::pair{240, m_centreY}}) {
        const Ref<Vector> p = unproject(x, y);
        EXPECT_EQ(p->m_z, 30 * kUnit - kUnit / 2) << x << "," << y;
    }
}

}  // namespace
}  // namespace korvane
