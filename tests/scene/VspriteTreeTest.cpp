// Scene-node tree: depth order, refused adds, removal and teardown without leaks, layout helpers.
#include <gtest/gtest.h>

#include <vector>

#include "scene/TextNodeMaker.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/FakeHost.h"

namespace korvane::test {
namespace {

// Counts live instances in a counter shared by every test, so a node leaked by one test shows in
// another's count.
struct CountedNode : Vsprite {
    CountedNode() { ++s_live; }
    ~CountedNode() override { --s_live; }
    static inline int s_live = 0;
};

// Walks the sibling chain from m_firstChild through m_next, giving the children in list order.
std::vector<Vsprite*> children(Vsprite* parent) {
    std::vector<Vsprite*> list;
    for (Vsprite* child = parent->m_firstChild; child != nullptr; child = child->m_next) list.push_back(child);
    return list;
}

Ref<Vsprite> atDepth(int32_t depth) {
    Ref<Vsprite> node = make<Vsprite>();
    node->setDepth(depth);
    return node;
}

class VspriteTreeTest : public ::testing::Test {
protected:
    void TearDown() override { m_screen->removeAllDeep(); }

    FakeHost m_host;
    Ref<Viewport> m_screen = makeScreen(100, 80);
};

TEST_F(VspriteTreeTest, AddKeepsDeepestFirstAndTiesInInsertionOrder) {
    Ref<Vsprite> five = atDepth(5), nine = atDepth(9), fiveAgain = atDepth(5), one = atDepth(1);
    for (Vsprite* node : {five.get(), nine.get(), fiveAgain.get(), one.get()}) m_screen->add(node);
    // Larger depths come first and the second depth-5 node follows the first: 9, 5, 5, 1.
    EXPECT_EQ(children(m_screen), (std::vector<Vsprite*>{nine, five, fiveAgain, one}));
    EXPECT_EQ(five->getParent(), m_screen.get());
}

TEST_F(VspriteTreeTest, AddRefusesNodesInATreeAndOwnAncestors) {
    Ref<Vsprite> group = make<Vsprite>();
    Ref<Vsprite> child = make<Vsprite>();
    m_screen->add(group);
    group->add(child);
    Ref<Vsprite> other = make<Vsprite>();
    // This and the next three calls are refused: child already has a parent, group is child's
    // ancestor, a node cannot hold itself, and append refuses as add does.
    other->add(child);
    child->add(group);
    child->add(child);
    m_screen->append(child);
    EXPECT_TRUE(children(other).empty());
    EXPECT_TRUE(children(child).empty());
    EXPECT_EQ(children(group), std::vector<Vsprite*>{child});
    EXPECT_EQ(children(m_screen), std::vector<Vsprite*>{group});
}

TEST_F(VspriteTreeTest, RemoveUnlinksAndMarksTheAreaForRedraw) {
    Ref<Vsprite> a = makeBox(10, 10, 5, 5), b = makeBox(30, 10, 5, 5), c = makeBox(50, 10, 5, 5);
    for (Vsprite* node : {a.get(), b.get(), c.get()}) m_screen->append(node);
    m_screen->place(0, 0, kFixedOne);
    m_screen->m_dirtyCount = 0;
    // Removal unlinks b, clears its next link and marks its placed bounds, 30,10 to 35,15, for
    // redraw.
    m_screen->remove(b);
    EXPECT_EQ(children(m_screen), (std::vector<Vsprite*>{a, c}));
    EXPECT_FALSE(b->hasParent());
    EXPECT_EQ(b->m_next, nullptr);
    EXPECT_EQ(dirtyRects(*m_screen), std::vector<Rect>{(Rect{30, 10, 35, 15})});
}

TEST_F(VspriteTreeTest, RemovingANodeOfAnotherListChangesNoList) {
    Ref<Vsprite> group = make<Vsprite>();
    Ref<Vsprite> stranger = make<Vsprite>();
    Ref<Vsprite> sibling = make<Vsprite>();
    m_screen->append(group);
    m_screen->append(sibling);
    group->append(stranger);
    // A node that is not this node's child, nullptr and a fresh unattached node are each ignored.
    sibling->remove(stranger);
    sibling->remove(nullptr);
    sibling->remove(make<Vsprite>());
    EXPECT_EQ(children(group), std::vector<Vsprite*>{stranger});
    EXPECT_EQ(children(m_screen), (std::vector<Vsprite*>{group, sibling}));
    EXPECT_EQ(stranger->getParent(), group.get());
}

// The Refs live in an inner scope, so by the final check only links inside the tree could keep any
// of the five nodes alive.
TEST_F(VspriteTreeTest, RemoveAllDeepFreesEveryNode) {
    {
        Ref<CountedNode> root = make<CountedNode>();
        Ref<CountedNode> a = make<CountedNode>();
        root->append(a);
        root->append(make<CountedNode>());
        a->append(make<CountedNode>());
        // a->m_firstChild is the node appended on the line above, making the tree three levels
        // deep.
        a->m_firstChild->append(make<CountedNode>());
        EXPECT_EQ(CountedNode::s_live, 5);
        root->removeAllDeep();
    }
    EXPECT_EQ(CountedNode::s_live, 0);
}

TEST_F(VspriteTreeTest, ParentHeldOnlyByItsChildIsFreedWhenTheChildLeaves) {
    Ref<Vsprite> child = make<Vsprite>();
    // The parent is a temporary, so after this statement only the child's link to it keeps it
    // alive, as the count of 1 shows.
    make<CountedNode>()->append(child);
    ASSERT_EQ(CountedNode::s_live, 1);
    child->removeFromParent();
    EXPECT_EQ(CountedNode::s_live, 0);
    EXPECT_FALSE(child->hasParent());
}

TEST_F(VspriteTreeTest, ConstructorWithParentShowsThePictureAtItsHotSpot) {
    Ref<FakeLibrary> library = make<FakeLibrary>();
    const int32_t index = library->addPicture(16, 12, 3, 4);
    Ref<Vsprite> node = make<Vsprite>(m_screen.get(), library.get(), index, 20, 30);
    EXPECT_EQ(node->getParent(), m_screen.get());
    // A count of 2: the local Ref and the parent the constructor appended the node to.
    EXPECT_EQ(node->m_refCount, 2);
    EXPECT_EQ((std::vector<int32_t>{node->getWidth(), node->getHeight(), node->m_hotX, node->m_hotY}),
              (std::vector<int32_t>{16, 12, 3, 4}));
    EXPECT_EQ(node->getX(), 20 << 15);
    m_screen->place(0, 0, kFixedOne);
    // Bounds start at the position less the hot spot, 20 - 3 and 30 - 4, and span the 16x12
    // picture.
    EXPECT_EQ((Rect{node->m_left, node->m_top, node->m_right, node->m_bottom}), (Rect{17, 26, 33, 38}));
}

TEST_F(VspriteTreeTest, SetPictureKeepsSizeForAMissingPictureAndAgeingGoesToTheLibrary) {
    Ref<FakeLibrary> library = make<FakeLibrary>();
    library->addPicture(1, 1, 0, 0);
    const int32_t index = library->addPicture(8, 6, 1, 2);
    Ref<Vsprite> node = make<Vsprite>();
    node->setPicture(library, index);
    // Index 7 has no picture: the index is stored but the width stays the 8 of the previous
    // picture.
    node->setPictureIndex(7);
    EXPECT_EQ(node->getPictureIndex(), 7);
    EXPECT_EQ(node->getWidth(), 8);
    node->setPictureIndex(index);
    // Ageing passes the current index to the library, which records it.
    node->agePicture();
    EXPECT_EQ(library->m_aged, std::vector<int32_t>{index});
}

TEST_F(VspriteTreeTest, AddBelowStacksAColumnAndWidensIt) {
    Ref<Vsprite> column = make<Vsprite>();
    Ref<Vsprite> narrow = makeBox(0, 0, 10, 5), wide = makeBox(0, 0, 20, 7);
    column->addBelow(narrow);
    column->addBelow(wide);
    // The column is the widest child plus 2 on each side, 20 + 4 = 24; heights add with no gap, 5
    // + 7 = 12, and both children sit at x 2.
    EXPECT_EQ(column->getWidth(), 24);
    EXPECT_EQ(column->getHeight(), 12);
    EXPECT_EQ((Rect{narrow->getX(), narrow->getY(), wide->getX(), wide->getY()}),
              (Rect{2 << 15, 0, 2 << 15, 5 << 15}));
    Ref<Vsprite> centred = makeBox(0, 0, 7, 3);
    column->addBelowCentered(centred);
    // Centring keeps half pixels: (24 - 7) << 14 is 8.5 pixels, and the child goes below at y 12.
    EXPECT_EQ(centred->getX(), (24 - 7) << 14);
    EXPECT_EQ(centred->getY(), 12 << 15);
    // The column is not on the screen, so TearDown does not reach it; removeAll drops its children
    // here.
    column->removeAll();
}

TEST_F(VspriteTreeTest, AddRightAndAddCenteredPlaceTheChild) {
    Ref<Vsprite> row = makeBox(0, 0, 10, 4);
    Ref<Vsprite> item = makeBox(0, 0, 6, 9);
    row->addRight(item, 3);
    // The item goes after the width 10 plus the gap 3, and the row grows to 13 + 6 + 3 = 22 wide
    // and to the taller height 9.
    EXPECT_EQ(item->getX(), 13 << 15);
    EXPECT_EQ(row->getWidth(), 22);
    EXPECT_EQ(row->getHeight(), 9);
    Ref<Vsprite> badge = makeBox(0, 0, 5, 4);
    row->addCentered(badge);
    EXPECT_EQ(badge->getX(), 8 << 15);
    // Unlike addBelowCentered these offsets are whole pixels: (22 - 5) / 2 = 8.5 becomes 8 and (9
    // - 4) / 2 = 2.5 becomes 2.
    EXPECT_EQ(badge->getY(), 2 << 15);
    row->removeAll();
}

TEST_F(VspriteTreeTest, CenterInKeepsTheNodeAboveTheBottom) {
    Ref<Vsprite> node = makeBox(0, 0, 10, 30);
    node->centerIn(0, 0, 40, 20);
    EXPECT_EQ(node->getX(), 15 << 15);
    // Arguments are left, top, right, bottom; centred, the 30-high node would reach y 25, past the
    // bottom 20, so it is raised to 20 - 30 = -10, while x centres to 15.
    EXPECT_EQ(node->getY(), -10 << 15);
    node->centerIn(10, 20, 50, 100);
    // Here it fits: 20 + (80 - 30) / 2 = 45.
    EXPECT_EQ(node->getY(), 45 << 15);
}

// Text maker for these tests: 4 pixels per character plus 4 per digit, 10 high.
Ref<Vsprite> makeTextBox(const String* text, int32_t digits) {
    return makeBox(0, 0, text->length() * 4 + digits * 4, 10);
}

TEST_F(VspriteTreeTest, TextHelpersUseTheRegisteredMakerAndAddNothingWithoutOne) {
    Ref<Vsprite> column = make<Vsprite>();
    Ref<Vsprite> text = make<Vsprite>();
    column->addTextBelow(text, literal("idle"));
    // With no maker registered, text stays null and the column gets no child.
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(column->m_firstChild, nullptr);

    // The maker is global, so it is cleared again once the last text node is made.
    setTextNodeMaker(makeTextBox);
    column->addTextBelow(text, literal("ab"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getWidth(), 8);
    column->addNumberTextCentered(text, literal("ab"), 3);
    setTextNodeMaker(nullptr);
    // The number text replaces the reference with a node 2 * 4 + 3 * 4 = 20 wide; the column
    // widens to 24, centring it at 2 pixels, and the two 10-high lines stack to 20.
    EXPECT_EQ(text->getWidth(), 20);
    EXPECT_EQ(text->getX(), (24 - 20) << 14);
    EXPECT_EQ(column->getHeight(), 20);
    column->removeAll();
}

}  // namespace
}  // namespace korvane::test
