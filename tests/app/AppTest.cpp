// The application's start-up and frame loop on a virtual clock, the key wait, addFitted and the size request.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/screens/KeyWaitScreen.h"
#include "scene/GameKeys.h"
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

// A screen that waits for a key over itself and keeps what it heard.
class Waiter : public GameScreen {
public:
    Waiter(App& app, int32_t ms) : m_app(app), m_ms(ms) {}
    void enter() override { m_app.waitKey(m_ms, "about"); }
    void tick(Command&) override {}
    void draw(int32_t) override {}
    void resume(int32_t key) override { heard = key; }

    int32_t heard = -1;

private:
    App& m_app;
    int32_t m_ms;
};

// The frame loop runs the wait until the screen below has heard its answer.
int32_t waitFor(App& app, int32_t ms) {
    Ref<Waiter> waiter = make<Waiter>(app, ms);
    app.m_loop.start(waiter);
    do {
        app.m_loop.waitOut();
    } while (app.m_loop.pass() && waiter->heard < 0);
    app.m_loop.closeAll();
    return waiter->heard;
}

TEST_F(AppTest, WaitKeyGivesDecidingKeysTimeOutsAndStops) {
    app->keyDown(kKeyLeft);
    app->keyDown(kKeySpace);
    EXPECT_EQ(waitFor(*app, 1000), kKeySpace);
    const int32_t start = host.m_now;
    EXPECT_EQ(waitFor(*app, 200), kWaitOver);
    EXPECT_GE(host.m_now - start, 200);
    // A new size is applied by the loop; the wait goes on and draws its screen again.
    host.at(host.m_now + 100, [this] { app->setSize(320, 240); });
    host.press(host.m_now + 300, kKeySelect);
    const size_t presented = host.m_presented.size();
    EXPECT_EQ(waitFor(*app, 10000), kKeySelect);
    EXPECT_EQ(app->m_width, 320);
    EXPECT_GT(host.m_presented.size(), presented);
    host.at(host.m_now + 100, [this] { app->m_stop.store(1); });
    EXPECT_EQ(waitFor(*app, 10000), kWaitStopped);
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
