// Viewports: dirty-rectangle merging, redraw and presentation, the frame clock, keys, sounds, transitions.
#include <gtest/gtest.h>

#include <algorithm>

#include "scene/GameKeys.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/FakeHost.h"

namespace korvane::test {

// Lets EXPECT_EQ compare presented rectangles, and lists of them, by their four edges.
bool operator==(const PresentedRect& a, const PresentedRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

class ViewportTest : public ::testing::Test {
protected:
    void TearDown() override { m_screen->dispose(); }

    // Declared before m_screen, so the host exists when the screen is built and is destroyed after
    // it. It records presents, sleeps and sounds and holds the clock the screen reads.
    FakeHost m_host;
    Ref<Viewport> m_screen = makeScreen(240, 320);
};

TEST_F(ViewportTest, TouchingRectanglesMergeAndCoveredOnesAddNothing) {
    m_screen->invalidateRect(10, 10, 20, 20);
    m_screen->invalidateRect(20, 10, 30, 20);
    // The two share the edge x = 20 and merge into one rectangle.
    EXPECT_EQ(dirtyRects(*m_screen), std::vector<Rect>{(Rect{10, 10, 30, 20})});
    // A covered rectangle, one wholly right of the 240-wide screen and a zero-wide one all leave
    // the list unchanged.
    m_screen->invalidateRect(12, 12, 18, 18);
    m_screen->invalidateRect(300, 0, 400, 10);
    m_screen->invalidateRect(5, 5, 5, 50);
    EXPECT_EQ(dirtyRects(*m_screen), std::vector<Rect>{(Rect{10, 10, 30, 20})});
}

TEST_F(ViewportTest, AMergedRectangleSwallowsEveryOneItNowReaches) {
    m_screen->invalidateRect(0, 0, 10, 10);
    m_screen->invalidateRect(50, 0, 60, 10);
    m_screen->invalidateRect(100, 100, 110, 110);
    m_screen->invalidateRect(5, 5, 55, 8);
    // The strip reaches both top rectangles, which leave the list; their union goes on the end.
    // The last call is clipped to 0..240 by 300..320.
    EXPECT_EQ(dirtyRects(*m_screen), (std::vector<Rect>{{100, 100, 110, 110}, {0, 0, 60, 10}}));
    m_screen->invalidateRect(-50, 300, 500, 900);
    EXPECT_EQ(dirtyRects(*m_screen).back(), (Rect{0, 300, 240, 320}));
}

TEST_F(ViewportTest, AFurtherDisjointRectangleJoinsTheOneThatGrowsLeast) {
    // 32 single pixels on a grid: (7k, 7j) for k < 8, j < 4.
    for (int32_t j = 0; j < 4; ++j) {
        for (int32_t k = 0; k < 8; ++k) m_screen->invalidateRect(7 * k, 7 * j, 7 * k + 1, 7 * j + 1);
    }
    ASSERT_EQ(m_screen->m_dirtyCount, 128);
    // The list is full at 32 rectangles of 4 values. Joined with (21,14) the union 21,11..24,15
    // covers 12 pixels, against 15 for (21,7) and 24 for (28,14). That rectangle therefore grows,
    // moves to the end, and the count stays 32.
    m_screen->invalidateRect(23, 11, 24, 12);
    const std::vector<Rect> rects = dirtyRects(*m_screen);
    ASSERT_EQ(rects.size(), 32u);
    EXPECT_EQ(rects.back(), (Rect{21, 11, 24, 15}));
    EXPECT_EQ(std::count(rects.begin(), rects.end(), Rect{21, 14, 22, 15}), 0);
}

TEST_F(ViewportTest, SetSizeWithTheCurrentSizeKeepsBufferAndList) {
    const int32_t* buffer = m_screen->m_pixels.data();
    // The same size keeps the buffer and marks nothing dirty. A new size gets a 120 × 60 buffer
    // and one dirty rectangle over all of it.
    m_screen->setSize(240, 320);
    EXPECT_EQ(m_screen->m_pixels.data(), buffer);
    EXPECT_EQ(m_screen->m_dirtyCount, 0);
    m_screen->setSize(120, 60);
    EXPECT_EQ(m_screen->m_pixels.length(), 120 * 60);
    EXPECT_EQ(dirtyRects(*m_screen), std::vector<Rect>{(Rect{0, 0, 120, 60})});
}

TEST_F(ViewportTest, RedrawDrawsAndPresentsEachDirtyRectangleOnce) {
    m_screen->setDisplay(make<Vdisplay>());
    Ref<Vsprite> box = makeBox(10, 20, 30, 40);
    box->setFill(0xFF336699);
    m_screen->append(box);
    m_screen->invalidateRect(200, 300, 210, 310);
    m_screen->redraw(0, 0);
    // The invalidated rectangle is presented first, then the box's area 10,20..40,60. The second
    // redraw finds nothing dirty and presents nothing.
    EXPECT_EQ(m_host.m_presented, (std::vector<PresentedRect>{{200, 300, 210, 310}, {10, 20, 40, 60}}));
    EXPECT_EQ(static_cast<uint32_t>(m_screen->m_pixels[25 * 240 + 15]), 0xFF336699u);
    EXPECT_EQ(m_screen->m_dirtyCount, 0);
    m_screen->redraw(0, 0);
    EXPECT_EQ(m_host.m_presented.size(), 2u);
}

TEST_F(ViewportTest, ANestedViewportCopiesItsBufferAndReportsToItsParent) {
    Ref<Viewport> inner = make<Viewport>();
    inner->setSize(4, 3);
    inner->setFill(0xFFABCDEF);
    inner->setPosition(100, 50);
    m_screen->append(inner);
    m_screen->redraw(0, 0);
    EXPECT_EQ(m_screen->m_pixels[52 * 240 + 103], 0);
    // Redrawing the inner viewport marks its 4 × 3 area at 100,50 dirty in the parent, which has
    // none of its pixels until then. The parent's next redraw copies them and leaves the pixels
    // just below and right at 0.
    inner->redraw(0, 0);
    EXPECT_EQ(dirtyRects(*m_screen), std::vector<Rect>{(Rect{100, 50, 104, 53})});
    m_screen->redraw(0, 0);
    EXPECT_EQ(static_cast<uint32_t>(m_screen->m_pixels[52 * 240 + 103]), 0xFFABCDEFu);
    EXPECT_EQ(m_screen->m_pixels[53 * 240 + 103], 0);
    EXPECT_EQ(m_screen->m_pixels[52 * 240 + 104], 0);
}

TEST_F(ViewportTest, ASizeChangedBehindSetSizeNeverReachesPastTheBuffer) {
    m_screen->setDisplay(make<Vdisplay>());
    m_screen->setFill(0xFF0000FF);
    // The size becomes 300 × 400 while the buffer keeps its 76800 values.
    m_screen->setBounds(0, 0, 300, 400);
    m_screen->redraw(0, 0);
    // The 240 x 320 buffer holds 256 rows of the new width 300.
    EXPECT_EQ(m_host.m_presented, (std::vector<PresentedRect>{{0, 0, 300, 256}}));
    EXPECT_EQ(static_cast<uint32_t>(m_screen->m_pixels[240 * 320 - 1]), 0xFF0000FFu);
}

TEST_F(ViewportTest, WaitFrameSleepsOutThePeriodAndMeasuresTheFrame) {
    m_host.m_now = 1000;
    m_screen->setDisplay(make<Vdisplay>());
    // setDisplay at tick 1000 starts the frame clock. 10 ticks later, a 64-tick frame sleeps the
    // other 54.
    m_host.m_now += 10;
    m_screen->waitFrame(64);
    EXPECT_EQ(m_host.m_sleeps, std::vector<int32_t>{54});
    EXPECT_EQ(m_screen->m_frameTime, 64);
    m_host.m_now += 100;
    m_screen->waitFrame(64);
    EXPECT_EQ(m_host.m_sleeps.size(), 1u);
    EXPECT_EQ(m_screen->m_frameTime, 100);
    // The sleep moved the fake clock to 1064. A 100-tick frame, longer than 64, does not sleep,
    // and its end at 1164 is kept.
    EXPECT_EQ(m_screen->m_lastFrame, 1164);
}

TEST_F(ViewportTest, TheKeyRingHoldsNineCodesInOrder) {
    // Ten codes go in and nine come out; the tenth is dropped.
    for (int32_t code = 1; code <= 10; ++code) m_screen->keyDown(code);
    EXPECT_EQ(m_screen->peekKey(), 1);
    std::vector<int32_t> read;
    while (m_screen->hasKey()) read.push_back(m_screen->nextKey());
    EXPECT_EQ(read, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(m_screen->nextKey(), 0);
    EXPECT_EQ(m_screen->peekKey(), 0);
    // 200 comes back as 200 − 256 = −56, its low byte read as signed.
    m_screen->queueKey(200);
    EXPECT_EQ(m_screen->nextKey(), -56);
}

TEST_F(ViewportTest, KeyBitsCoverCodesUpToFiftySeven) {
    m_screen->keyDown(kKeyDigit9);
    // 58 is queued but gets no down bit, and -1 is neither queued nor marked.
    m_screen->keyDown(58);
    m_screen->keyDown(-1);
    EXPECT_TRUE(m_screen->isKeyDown(kKeyDigit9));
    EXPECT_FALSE(m_screen->isKeyDown(58));
    EXPECT_FALSE(m_screen->isKeyDown(-1));
    EXPECT_EQ(m_screen->nextKey(), kKeyDigit9);
    EXPECT_EQ(m_screen->nextKey(), 58);
    // keyMatches(3, 57) holds only while kKeyDigit9 is down, as the check after keyUp shows.
    EXPECT_TRUE(m_screen->keyMatches(3, 57));
    EXPECT_TRUE(m_screen->keyMatches(3, 3));
    m_screen->keyUp(kKeyDigit9);
    EXPECT_FALSE(m_screen->isKeyDown(kKeyDigit9));
    EXPECT_FALSE(m_screen->keyMatches(3, 57));
}

TEST_F(ViewportTest, SoundsPlayWhenSwitchedOnAndSpacedOnesWaitTheirInterval) {
    Ref<Vsprite> child = make<Vsprite>();
    m_screen->append(child);
    m_host.m_now = 500;
    child->playSound(literal("shoot"));
    m_host.m_now = 600;
    child->playSoundSpaced(literal("motor"), 200);
    m_host.m_now = 700;
    // Only 100 ticks after motor at 600, inside its 200-tick spacing, so it is not played.
    child->playSoundSpaced(literal("motor"), 200);
    m_screen->m_soundOff = 1;
    child->playSound(literal("hit"));
    m_screen->m_soundOff = 0;
    m_screen->m_stop = 1;
    child->playSound(literal("miss"));
    EXPECT_EQ(m_host.m_sounds, (std::vector<std::string>{"shoot", "motor"}));
    // m_soundOff silences hit and m_stop silences miss. The last sound tick still ends at 700,
    // though nothing played after 600.
    EXPECT_EQ(m_screen->m_lastSoundTick, 700);
}

namespace {

// The steps of a fade and a wipe as the frame loop runs them, a wait after each.
void runFade(Viewport& screen, int32_t duration) {
    screen.fadeOut(duration);
    // Each step draws, waits out fadePeriod and then reports the wait. The loop ends when the fade
    // is done or the screen has stopped.
    while (screen.fading() && screen.isRunning()) {
        screen.fadeStep();
        screen.waitFrame(screen.fadePeriod());
        screen.fadeWaited();
    }
}

void runWipe(Viewport& screen, bool columns) {
    if (columns) {
        screen.wipeColumns();
    } else {
        screen.wipeRows();
    }
    while (screen.wiping() && screen.isRunning()) {
        screen.wipeStep();
        screen.waitFrame(screen.wipePeriod());
    }
}

}  // namespace

TEST_F(ViewportTest, FadeOutDarkensTheWholeScreenInEighteenSteps) {
    m_screen->setDisplay(make<Vdisplay>());
    m_screen->m_pixels[0] = static_cast<int32_t>(0xAAFF8010);
    runFade(*m_screen, 180);
    EXPECT_EQ(m_host.m_presented.size(), 18u);
    EXPECT_EQ(m_host.m_presented[0], (PresentedRect{0, 0, 240, 320}));
    // 180 ticks give 18 steps of 10, with the first present covering the whole screen.
    EXPECT_EQ(m_host.m_sleeps, std::vector<int32_t>(18, 10));
    uint32_t expected = 0xAAFF8010;
    // Each step takes an eighth off every colour channel. The shift moves each channel down 3
    // bits, and the mask keeps the 5 bits that now belong to it, dropping those from the channel
    // above. The top byte is left alone, so 0xAA stays.
    for (int step = 0; step < 18; ++step) expected -= (expected >> 3) & 0x1F1F1F;
    EXPECT_EQ(static_cast<uint32_t>(m_screen->m_pixels[0]), expected);
    EXPECT_EQ(expected >> 24, 0xAAu);
    m_screen->m_stop = 1;
    runFade(*m_screen, 180);
    EXPECT_EQ(m_host.m_presented.size(), 18u);
}

TEST_F(ViewportTest, WipeRowsRebuildsTheScreenInStripsOfTwentyRows) {
    m_screen->setDisplay(make<Vdisplay>());
    m_screen->setSize(30, 50);
    m_screen->setFill(0xFF00FF00);
    runWipe(*m_screen, false);
    // The 50 rows go in strips of 20: 0..20, 20..40 and the last 10 rows, each followed by a
    // 10-tick sleep.
    EXPECT_EQ(m_host.m_presented, (std::vector<PresentedRect>{{0, 0, 30, 20}, {0, 20, 30, 40}, {0, 40, 30, 50}}));
    EXPECT_EQ(m_host.m_sleeps, (std::vector<int32_t>{10, 10, 10}));
    EXPECT_EQ(static_cast<uint32_t>(m_screen->m_pixels[49 * 30 + 29]), 0xFF00FF00u);
    EXPECT_EQ(m_screen->m_dirtyCount, 0);
    runWipe(*m_screen, true);
    // Nothing is dirty after the first wipe, so a column wipe presents nothing until invalidate
    // marks the screen again.
    EXPECT_EQ(m_host.m_presented.size(), 3u);
    m_screen->invalidate();
    runWipe(*m_screen, true);
    EXPECT_EQ(m_host.m_presented.back(), (PresentedRect{20, 0, 30, 50}));
}

TEST_F(ViewportTest, FadeInRaisesTheAlphaOverFramesUntilFull) {
    m_screen->setDisplay(make<Vdisplay>());
    Ref<Vsprite> node = makeBox(0, 0, 10, 10);
    m_screen->append(node);
    m_screen->fadeIn(node, 7);
    // 2048 + 64 << 7 per frame: 2048, 10240, 18432, 26624, then full.
    EXPECT_EQ(m_host.m_sleeps.size(), 4u);
    EXPECT_EQ(node->getAlpha(), kFixedOne);
}

TEST_F(ViewportTest, IsVisibleAsksOnlyTheFirstChildOfAnEmptyNode) {
    Ref<Vsprite> group = make<Vsprite>();
    Ref<Vsprite> offScreen = makeBox(0, 0, 0, 0);
    Ref<Vsprite> onScreen = makeBox(0, 0, 0, 0);
    offScreen->setBounds(-20, 0, 0, 10);
    onScreen->setBounds(230, 310, 250, 330);
    group->append(offScreen);
    group->append(onScreen);
    // The group has no size of its own, so only its first child is asked. That child lies wholly
    // left of the screen, at x -20..0, even though the second overlaps the bottom-right corner.
    EXPECT_FALSE(m_screen->isVisible(group));
    EXPECT_TRUE(m_screen->isVisible(onScreen));
    group->remove(offScreen);
    // With the off-screen child removed, the on-screen one is first and the group counts as
    // visible.
    EXPECT_TRUE(m_screen->isVisible(group));
    group->removeAll();
}

TEST_F(ViewportTest, DisposeDropsChildrenBufferAndPendingRectangles) {
    Ref<Vsprite> child = make<Vsprite>();
    m_screen->append(child);
    m_screen->invalidateRect(0, 0, 10, 10);
    m_screen->dispose();
    EXPECT_FALSE(child->hasParent());
    EXPECT_TRUE(m_screen->m_pixels.empty());
    EXPECT_EQ(m_screen->getWidth(), 0);
    // The rectangle invalidated before dispose is gone too, so this redraw presents nothing.
    m_screen->redraw(0, 0);
    EXPECT_TRUE(m_host.m_presented.empty());
}

}  // namespace
}  // namespace korvane::test
