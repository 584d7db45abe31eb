// Scene-node placement, bounds, hit tests and drawing of fills, gradients, pictures and models.
#include <gtest/gtest.h>

#include "tests/scene/SceneTestSupport.h"
#include "tests/support/FakeHost.h"

namespace korvane::test {
namespace {

// TearDown strips the screen's whole tree after each test; m_host is declared before m_screen, so
// it is built before makeScreen runs and destroyed after the screen.
class VspriteDrawTest : public ::testing::Test {
protected:
    void TearDown() override { m_screen->removeAllDeep(); }

    // Pixels are row-major with a stride of 100, the width passed to makeScreen; the two must
    // change together.
    uint32_t pixel(int32_t x, int32_t y) { return static_cast<uint32_t>(m_screen->m_pixels[y * 100 + x]); }

    FakeHost m_host;
    Ref<Viewport> m_screen = makeScreen(100, 80);
};

TEST_F(VspriteDrawTest, PlaceOfAnUnchangedTreeRecordsNoDirtyRectangle) {
    Ref<Vsprite> panel = makeBox(10, 10, 40, 30);
    panel->setFill(0xFF102030);
    Ref<Vsprite> icon = makeBox(5, 5, 8, 8);
    m_screen->append(panel);
    panel->append(icon);
    m_screen->place(0, 0, kFixedOne);
    // Resetting the count discards the rectangles from the first placement, so only the second
    // placement is checked.
    m_screen->m_dirtyCount = 0;
    m_screen->place(0, 0, kFixedOne);
    EXPECT_TRUE(dirtyRects(*m_screen).empty());

    icon->moveBy(5 << 15, 0);
    m_screen->place(0, 0, kFixedOne);
    // The icon sits at 15,15 (panel 10 plus its own 5) and is 8 wide; moving it 5 pixels (5 << 15)
    // yields one rectangle, 15..28, covering its old and new places.
    EXPECT_EQ(dirtyRects(*m_screen), std::vector<Rect>{(Rect{15, 15, 28, 23})});
}

TEST_F(VspriteDrawTest, PlaceScalesOffsetsAndSizesByTheParentScale) {
    Ref<Vsprite> group = make<Vsprite>();
    group->setPosition(10, 10);
    group->setScale(0x4000);
    Ref<Vsprite> child = makeBox(20, 8, 10, 6);
    child->setHotSpot(2, 2);
    m_screen->append(group);
    group->append(child);
    m_screen->place(0, 0, kFixedOne);
    EXPECT_EQ(child->m_drawScale, 0x4000);
    // At half scale the offset 20,8 becomes 10,4 from the group at 10,10 and the hot spot 2,2
    // becomes 1,1: left 19, top 13, and the 10x6 size becomes 5x3.
    EXPECT_EQ((Rect{child->m_left, child->m_top, child->m_right, child->m_bottom}), (Rect{19, 13, 24, 16}));
    child->m_maxScale = 0x2000;
    // The cap is set straight on the field, so the tree is marked before placing again.
    child->invalidateTree();
    m_screen->place(0, 0, kFixedOne);
    EXPECT_EQ(child->m_drawScale, 0x2000);
}

TEST_F(VspriteDrawTest, ComputeBoundsRoundsEdgesUpToWholePixels) {
    Ref<Vsprite> node = makeBox(0, 0, 3, 2);
    node->computeBounds(0x4000, -0x4000, kFixedOne);
    // Position 0.5, -0.5 puts the edges at 0.5..3.5 and -0.5..1.5; each rounds up, giving 1..4 and
    // 0..2.
    EXPECT_EQ((Rect{node->m_left, node->m_top, node->m_right, node->m_bottom}), (Rect{1, 0, 4, 2}));
    EXPECT_EQ(node->m_drawX, 0x4000);
}

TEST_F(VspriteDrawTest, HitTestCoversTheRectangleGrownByTheMargin) {
    Ref<Vsprite> node = makeBox(0, 0, 10, 10);
    node->setBounds(20, 30, 30, 40);
    struct Case {
        int32_t x, y, margin;
        bool hit;
    };
    // Right and bottom edges are exclusive, so 30 and 40 miss; a margin of 2 grows the rectangle
    // to x 18..31 and y 28..41 inclusive.
    for (const Case& c : {Case{29, 35, 0, true}, Case{30, 35, 0, false}, Case{20, 30, 0, true},
                          Case{19, 35, 0, false}, Case{25, 40, 0, false}, Case{31, 41, 2, true},
                          Case{32, 35, 2, false}, Case{18, 28, 2, true}, Case{17, 35, 2, false}}) {
        EXPECT_EQ(node->hitTest(c.x, c.y, c.margin), c.hit) << c.x << "," << c.y << " margin " << c.margin;
    }
    EXPECT_TRUE(node->contains(25, 35));
}

TEST_F(VspriteDrawTest, AGroupDrawsNoFillButItsChildrenAreDrawnAndHit) {
    Ref<Vsprite> group = make<Vsprite>();
    group->setFill(0xFFFF0000);
    Ref<Vsprite> child = makeBox(4, 4, 2, 2);
    child->setFill(0xFF00FF00);
    m_screen->append(group);
    group->append(child);
    m_screen->setFill(0xFF000000);
    m_screen->redraw(0, 0);
    EXPECT_EQ(pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(pixel(4, 4), 0xFF00FF00u);
    // The unsized group paints nothing despite its fill; pixel 6,4 is just past the 2x2 child and
    // shows the screen's black.
    EXPECT_EQ(pixel(6, 4), 0xFF000000u);
    EXPECT_TRUE(group->hitTest(5, 5, 0));
    EXPECT_FALSE(group->hitTest(7, 5, 0));
}

TEST_F(VspriteDrawTest, GradientRunsFromBlackAtTheTopTowardsItsColour) {
    Ref<Vsprite> band = makeBox(0, 0, 4, 4);
    band->setGradient(0xFF8040FF);
    m_screen->append(band);
    m_screen->redraw(0, 0);
    EXPECT_EQ(pixel(0, 0), 0xFF000000u);
    // Each channel is its colour times the row over the height of 4, truncated: row 2 gives 0x40,
    // 0x20, 0x7F and row 3 gives 0x60, 0x30, 0xBF.
    EXPECT_EQ(pixel(3, 2), 0xFF40207Fu);
    EXPECT_EQ(pixel(1, 3), 0xFF6030BFu);
    // Outside the box the unfilled screen keeps its zero pixels.
    EXPECT_EQ(pixel(4, 0), 0u);
}

TEST_F(VspriteDrawTest, PictureIsDrawnWithItsPlacementDepthAndTheParentsAlpha) {
    Ref<FakeLibrary> library = make<FakeLibrary>();
    const int32_t index = library->addPicture(10, 10, 0, 0);
    Ref<Vsprite> group = makeBox(0, 0, 100, 80);
    group->setAlpha(0x4000);
    m_screen->append(group);
    Ref<Vsprite> node = make<Vsprite>(group.get(), library.get(), index, 50, 60);
    node->setAlpha(0x4000);
    node->setDepth(7 << 15);
    node->setScale(0x10000);
    m_screen->place(0, 0, kFixedOne);
    m_screen->m_dirtyCount = 0;
    // Only x 55 onward is redrawn, so the left edge is clipped to 55 while the 10x10 picture at
    // double scale spans 50..70 by 60..80.
    m_screen->invalidateRect(55, 0, 100, 80);
    m_screen->redraw(0, 0);
    ASSERT_EQ(library->m_draws.size(), 1u);
    const PictureDraw& d = library->m_draws[0];
    EXPECT_EQ((std::vector<int32_t>{d.index, d.l, d.t, d.r, d.b, d.x, d.y, d.scale, d.depth, d.alpha}),
              (std::vector<int32_t>{index, 55, 60, 70, 80, 50 << 15, 60 << 15, 0x10000, 7, 0x2000}));
}

// Records each node it is asked to draw as a model and the last clip rectangle.
class ViewNode : public Vsprite {
public:
    void drawModel(Vsprite* node, int32_t l, int32_t t, int32_t r, int32_t b) override {
        m_drawn.push_back(node);
        m_area = {l, t, r, b};
    }
    std::vector<Vsprite*> m_drawn;
    Rect m_area{};
};

TEST_F(VspriteDrawTest, AModelIsDrawnByTheNearestSizedAncestorWithoutAModel) {
    Ref<ViewNode> view = make<ViewNode>();
    view->setSize(100, 80);
    Ref<Vsprite> carrier = makeBox(0, 0, 10, 10);
    carrier->m_model = make<Vsprite>();
    Ref<Vsprite> group = make<Vsprite>();
    Ref<Vsprite> model = makeBox(40, 40, 4, 4);
    model->m_model = make<Vsprite>();
    m_screen->append(view);
    view->append(carrier);
    carrier->append(group);
    group->append(model);
    m_screen->redraw(0, 0);
    // The carrier has a model and the group has no size, so both the carrier and the deeper model
    // go up to the view, drawn with its full area.
    EXPECT_EQ(view->m_drawn, (std::vector<Vsprite*>{carrier, model}));
    EXPECT_EQ(view->m_area, (Rect{0, 0, 100, 80}));
}

}  // namespace
}  // namespace korvane::test
