// The application's start-up and outer loop on a virtual clock, waitKey, addFitted and the size request.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/AppFixture.h"

namespace korvane {
namespace {

struct AppTest : test::AppFixture {};

TEST_F(AppTest, RunShowsTheStartUpScreenForThreeSecondsThenTheMenuAndEndsWithAnEmptyTree) {
    host.stopAt = 5000;
    app->run();
    ASSERT_FALSE(host.m_presented.empty());
    const test::PresentedRect& first = host.m_presented.front();
    EXPECT_EQ(first.right - first.left, 240);
    EXPECT_EQ(first.bottom - first.top, 320);
    // The start-up's first sleep waits out the title's three seconds.
    ASSERT_FALSE(host.m_sleeps.empty());
    EXPECT_EQ(*std::max_element(host.m_sleeps.begin(), host.m_sleeps.end()), 3000);
    EXPECT_GE(host.m_now, 5000);
    ASSERT_FALSE(host.m_sounds.empty());
    EXPECT_EQ(host.m_sounds.front(), "music3");
    // The menu that followed the start-up was taken apart with the tree.
    EXPECT_FALSE(app->m_firstChild);
    EXPECT_FALSE(app->m_battle);
    // Without a record the game fights for the Allies, with no campaign on until one is started.
    EXPECT_EQ(app->m_side, 1);
    EXPECT_EQ(app->m_campaignPos, 0);
}

TEST_F(AppTest, WaitKeyReturnsDecidingKeysTimeOutsSizeChangesAndStops) {
    app->keyDown(1);
    app->keyDown(32);
    EXPECT_EQ(app->waitKey(1000, 0), 32);
    EXPECT_EQ(app->waitKey(200, 0), 1);
    EXPECT_GE(host.m_now, 200);
    app->setSize(320, 240);
    EXPECT_EQ(app->waitKey(10000, 0), 1);
    EXPECT_EQ(app->m_width, 320);
    app->m_stop.store(1);
    EXPECT_EQ(app->waitKey(10000, 0), 0);
}

TEST_F(AppTest, ASizeRequestWaitsForTheGameThread) {
    app->setSize(320, 240);
    EXPECT_EQ(app->m_width, 240);
    EXPECT_TRUE(app->applySize());
    EXPECT_EQ(app->m_width, 320);
    EXPECT_EQ(app->m_height, 240);
    EXPECT_FALSE(app->applySize());
}

TEST_F(AppTest, AddFittedPlacesOrScalesANodeMarkedAsFitting) {
    Ref<Vsprite> narrow = make<Vsprite>();
    narrow->setSize(200, 100);
    narrow->setPosition(-1, -1);
    app->addFitted(narrow);
    EXPECT_EQ(narrow->getY(), 0);
    EXPECT_EQ(narrow->getScale(), kFixedOne);
    Ref<Vsprite> wide = make<Vsprite>();
    wide->setSize(480, 100);
    wide->setPosition(-1, -1);
    app->addFitted(wide);
    EXPECT_EQ(wide->getScale(), kFixedOne / 2);
    EXPECT_EQ(wide->getX(), 0);
    EXPECT_EQ(wide->getY(), 0);
}

}  // namespace
}  // namespace korvane
