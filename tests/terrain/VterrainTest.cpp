// The terrain view: column tops and the kept sky, sky-only views, camera change detection, heading,
// and the placement and drawing of child pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine3d/Vterrain.h"
#include "runtime/Runtime.h"
#include "tests/support/FakeHost.h"
#include "vector/MapQuery.h"

namespace korvane::test {
namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 80;
constexpr int32_t kUnit = 65536;
// Written over every row above the old terrain line, so that a later render can be seen to have
// left those pixels alone.
constexpr uint32_t kMarker = 0x12345678;

// A library without pictures: the ground falls back to its style colours.
class CountingLibrary : public Vilib {
public:
    CountingLibrary() : Vilib(nullptr, "none") {}
    // Every picture draw that reaches this library bumps `drawn` and reports 1; the children test
    // counts how many sprites got this far.
    int32_t drawPicture(int32_t, uint32_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                        int32_t, int32_t, int32_t) override {
        ++drawn;
        return 1;
    }
    int32_t drawn = 0;
};

class TerrainView : public ::testing::Test {
protected:
    // The camera stands at x = z = 100 units, two units above the ground, with a focal length of
    // 112 and horizon row 80 >> 3 = 10; each test starts from this state.
    void SetUp() override {
        resetRuntime();
        m_map = make<VpolyTerrain>();
        m_map->init(512, 512, 16, 64);
        m_map->finish();
        m_map->setStyleColour(0, 0x000030);  // water-blue ground at height 3 units
        m_map->buildHeights();
        m_library = make<CountingLibrary>();
        m_view = make<Vterrain>();
        m_view->setSize(kWidth, kHeight);
        m_view->m_focal = 112;
        m_view->m_map = m_map;
        m_view->m_textures = m_library;
        m_view->setHorizonRow(kHeight >> 3);
        m_view->setPosition3(100 * kUnit, 0, 100 * kUnit);
        m_view->setHeightAboveGround(2 * kUnit);
        m_view->setSky(0x005995, 0x3399FF);
    }
    // Dispose releases the view and whatever the tests have hung on it before the next SetUp
    // resets the runtime.
    void TearDown() override { m_view->dispose(); }

    // Reads the view's own image row by row with stride kWidth; the low 24 bits are colour and the
    // top byte is what the tests read as depth.
    uint32_t pixel(int32_t x, int32_t y) const { return m_view->ownImage()[y * kWidth + x]; }
    // Renders columns 0 to kWidth from row t down to the bottom, so a non-zero t gives a partial
    // render of the lower rows only.
    void render(int32_t t = 0) { m_view->renderTerrain(m_view->ownImage(), kWidth, kHeight, 0, t, kWidth, kHeight); }

    FakeHost m_host;
    Ref<VpolyTerrain> m_map;
    Ref<CountingLibrary> m_library;
    Ref<Vterrain> m_view;
};

TEST_F(TerrainView, RenderFromTheTopRecordsEachColumnsTerrainLine) {
    render();
    for (int32_t c = 0; c < kWidth; ++c) {
        const int32_t top = m_view->m_columnTop[c];
        // The terrain line must fall strictly below the horizon row and inside the image, or the
        // loops below would read outside it.
        ASSERT_GT(top, m_view->m_horizonRow) << c;
        ASSERT_LT(top, kHeight) << c;
        // The ground colour is the style colour 0x000030, because this library has no pictures.
        EXPECT_EQ(pixel(c, top) & 0xFFFFFF, 0x30u);
        EXPECT_LT(pixel(c, top) >> 24, 0xFFu);
        EXPECT_LT(pixel(c, kHeight - 1) >> 24, pixel(c, top) >> 24);  // nearer ground, smaller depth
        // Every row above a column's terrain line holds that row's sky colour.
        for (int32_t y = 0; y < top; ++y) ASSERT_EQ(pixel(c, y), static_cast<uint32_t>(m_view->m_sky[y])) << c;
    }
    // The sky runs from the first colour given to setSky at row 0 to the second at the last row,
    // each with an alpha byte of 0xFF.
    EXPECT_EQ(m_view->m_sky[0], static_cast<int32_t>(0xFF005995u));
    EXPECT_EQ(m_view->m_sky[kHeight - 1], static_cast<int32_t>(0xFF3399FFu));
}

TEST_F(TerrainView, OnlyTheRowsBetweenTheOldAndNewTerrainLineGetTheSkyAgain) {
    render();
    const int32_t oldTop = m_view->m_columnTop[kWidth / 2];
    // Fills whole rows 0 to oldTop - 1 across all columns with the marker.
    for (int32_t i = 0; i < kWidth * oldTop; ++i) m_view->ownImage()[i] = kMarker;
    m_view->setHeightAboveGround(6 * kUnit);  // higher: the far ground line moves down the screen
    render();
    const int32_t newTop = m_view->m_columnTop[kWidth / 2];
    // The test needs the line to move down, or the band between the two tops would be empty and
    // prove nothing.
    ASSERT_GT(newTop, oldTop);
    // Rows above the old line still hold the marker, so they were not repainted.
    for (int32_t y = 0; y < oldTop; ++y) EXPECT_EQ(pixel(kWidth / 2, y), kMarker) << y;
    for (int32_t y = oldTop; y < newTop; ++y) EXPECT_EQ(pixel(kWidth / 2, y), static_cast<uint32_t>(m_view->m_sky[y])) << y;
}

TEST_F(TerrainView, PartialRenderKeepsTheColumnTopsAndSetSkyResetsThem) {
    render();
    const std::vector<int16_t> tops(m_view->m_columnTop.data(), m_view->m_columnTop.data() + kWidth);
    m_view->setHeightAboveGround(6 * kUnit);
    // Renders only rows 40 to 79; the column tops, which lie above that band, must come back
    // unchanged.
    render(kHeight / 2);
    EXPECT_EQ(std::vector<int16_t>(m_view->m_columnTop.data(), m_view->m_columnTop.data() + kWidth), tops);
    // setSky resets every column top to 0, so the next render repaints each column from the top.
    m_view->setSky(0x005995, 0x3399FF);
    for (int32_t c = 0; c < kWidth; ++c) EXPECT_EQ(m_view->m_columnTop[c], 0);
}

// A library whose picture 0 is a 64 x 64 ground texture of two colours, left and right half.
class GroundLibrary : public Vilib {
public:
    GroundLibrary() : Vilib(nullptr, "none") {
        m_ground = make<Vpicture>();
        m_ground->m_width = m_ground->m_height = 64;
        m_ground->m_pixels = allocInt(64 * 64);
        // Texel i sits in column i & 63, so columns 0 to 31 are red and 32 to 63 are green.
        for (int32_t i = 0; i < 64 * 64; ++i) m_ground->m_pixels[i] = (i & 63) < 32 ? 0x00A01010 : 0x0010A010;
    }
    Ref<Vpicture> getPicture(int32_t index) override { return index == 0 ? m_ground : nullptr; }
    Ref<Vpicture> m_ground;
};

TEST_F(TerrainView, GroundShowsTheStylesTextureAndTheFlatColourWithoutOne) {
    m_view->m_textures = make<GroundLibrary>();
    render();
    int32_t red = 0, green = 0;
    for (int32_t c = 0; c < kWidth; ++c) {
        for (int32_t y = m_view->m_columnTop[c]; y < kHeight; ++y) {
            const uint32_t colour = pixel(c, y) & 0xFFFFFF;
            // Every ground pixel must come from the texture; none may show the flat style colour.
            ASSERT_TRUE(colour == 0xA01010u || colour == 0x10A010u) << c << ", " << y;
            (colour == 0xA01010u ? red : green) += 1;
        }
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(green, 0);
    // A style whose texture the library lacks is drawn in its own colour.
    m_map->setStyleTexture(0, m_view->m_textures, 5);
    render();
    // The texture index 5 is one the library lacks, so column 7 shows the flat colour 0x30 from
    // its terrain line down.
    for (int32_t y = m_view->m_columnTop[7]; y < kHeight; ++y) ASSERT_EQ(pixel(7, y) & 0xFFFFFF, 0x30u) << y;
}

TEST_F(TerrainView, WithoutAMapOrTexturesOnlyTheSkyIsDrawn) {
    // Pass 0 removes the map and pass 1 removes the textures; the map is put back at the end of
    // each pass, so pass 1 lacks only the textures.
    for (int32_t unset = 0; unset < 2; ++unset) {
        if (unset == 0) m_view->m_map = nullptr;
        else m_view->m_textures = nullptr;
        render();
        for (int32_t y = 0; y < kHeight; ++y) ASSERT_EQ(pixel(7, y), static_cast<uint32_t>(m_view->m_sky[y])) << y;
        m_view->m_map = m_map;
    }
}

TEST_F(TerrainView, CameraChangesAloneCauseARender) {
    // The first place sees a new camera: it asks for a render and marks 4 dirty areas.
    m_view->place(0, 0, kFixedOne);
    EXPECT_EQ(m_view->m_render, 1);
    EXPECT_EQ(m_view->m_dirtyCount, 4);
    // Drawn into a screen of its own: the view's image may be laid out anew (and moved) by the draw.
    std::vector<uint32_t> screen(kWidth * kHeight);
    m_view->draw(screen.data(), kWidth, kHeight, 0, 0, kWidth, kHeight);
    EXPECT_EQ(m_view->m_render, 0);
    // Clears the count so that any area marked by the next place shows up.
    m_view->m_dirtyCount = 0;
    m_view->place(0, 0, kFixedOne);
    EXPECT_EQ(m_view->m_render, 0);
    EXPECT_EQ(m_view->m_dirtyCount, 0);
    // Adding 0x8000 leaves the 15 bits that count unchanged, so the view sees no new heading and
    // asks for no render.
    m_view->setHeading(m_view->getHeading() + 0x8000);  // only 15 bits count
    m_view->place(0, 0, kFixedOne);
    EXPECT_EQ(m_view->m_render, 0);
    // Moving one unit forward changes the position, which is enough to ask for a render again.
    m_view->moveForward(kUnit);
    m_view->place(0, 0, kFixedOne);
    EXPECT_EQ(m_view->m_render, 1);
    // The first edit reports a change (1); repeating the very same edit reports none (0).
    EXPECT_EQ(m_view->editMap(100 * kUnit, 0, 110 * kUnit, kUnit), 1);
    EXPECT_EQ(m_view->editMap(100 * kUnit, 0, 110 * kUnit, kUnit), 0);
}

// A wipe draws the view in strips: the first strip renders the whole image, which the later strips
// copy, and the image is the one a full rendering gives.
TEST_F(TerrainView, TheFirstStripDrawnRendersTheWholeImage) {
    std::vector<uint32_t> screen(kWidth * kHeight);
    m_view->setImageLayout(Vterrain::ImageLayout::kRows);  // so that the image reads as the screen's rows
    m_view->place(0, 0, kFixedOne);
    ASSERT_EQ(m_view->m_render, 1);
    // The strip covers only columns 0 to 19, yet it clears the render request, having rendered the
    // whole image.
    m_view->draw(screen.data(), kWidth, kHeight, 0, 0, 20, kHeight);
    EXPECT_EQ(m_view->m_render, 0);
    const std::vector<uint32_t> stripped(m_view->ownImage(), m_view->ownImage() + kWidth * kHeight);
    render();
    // The image left by the strip draw must equal, pixel for pixel, the one a full render of the
    // same camera gives.
    EXPECT_TRUE(std::equal(stripped.begin(), stripped.end(), m_view->ownImage()));
    // A draw outside the image renders nothing.
    m_view->moveForward(kUnit);
    m_view->place(0, 0, kFixedOne);
    // The rectangle runs from column kWidth to kWidth + 20, entirely right of the image, so the
    // pending render stays pending.
    m_view->draw(screen.data(), kWidth, kHeight, kWidth, 0, kWidth + 20, kHeight);
    EXPECT_EQ(m_view->m_render, 1);
}

TEST_F(TerrainView, ChildPicturesArePlacedInPerspectiveAndHiddenWhenTooNearOrBehind) {
    m_view->setHeading(0);  // looking along -z
    Ref<Vsprite> child = make<Vsprite>();
    child->setPicture(m_library, 3);
    child->setSize(4, 4);
    m_view->add(child);
    // With the child 10 units ahead it is shown; 2 units ahead counts as too near and is hidden,
    // as is 10 units behind.
    const std::pair<int32_t, bool> cases[] = {{10 * kUnit, true}, {2 * kUnit, false}, {-10 * kUnit, false}};
    for (auto [ahead, shown] : cases) {
        // With heading 0 the view looks along -z, so "ahead" means a smaller z.
        child->setPosition3(m_view->m_x3, m_view->m_y3, m_view->m_z3 - ahead);
        m_view->projectSprite(child);
        EXPECT_EQ(child->m_right > child->m_left, shown) << ahead;
        if (shown) {
            // The depth is the distance along the view direction: 10 units gives 10 * 65536.
            EXPECT_EQ(child->m_depth, ahead);
            // kWidth * 0x4000 is (kWidth / 2) << 15, the centre column in 17.15 fixed point; a
            // child straight ahead lands there.
            EXPECT_EQ(child->m_drawX, kWidth * 0x4000);
            // A child at eye height appears on the horizon row, given here in the same 17.15 fixed
            // point.
            EXPECT_EQ(child->m_drawY, m_view->m_horizonRow * 0x8000);
        }
    }
    m_view->removeAll();
}

TEST_F(TerrainView, ChildrenCarryingAModelAreLeftToThe3dView) {
    Ref<Vsprite> picture = make<Vsprite>();
    Ref<Vsprite> model = make<Vsprite>();
    for (Vsprite* child : {picture.get(), model.get()}) {
        child->setPicture(m_library, 3);
        child->m_left = child->m_top = 0;
        // The bounds are set by hand, so drawSprites can be called without placing the children
        // first.
        child->m_right = child->m_bottom = 10;
        m_view->add(child);
    }
    model->m_model = make<Vmat>();
    m_view->drawSprites(m_view->ownImage(), kWidth, kHeight, 0, 0, kWidth, kHeight);
    // Only the child without a model drew its picture; the one carrying a model was skipped.
    EXPECT_EQ(m_library->drawn, 1);
    m_view->removeAll();
}

}  // namespace
}  // namespace korvane::test
