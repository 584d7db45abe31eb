// The key prompt of the end pictures: centred under a handheld's picture at its own size, in the desktop's
// bottom right-hand corner at the interface's scale.
#include "game/KeyPrompt.h"

#include <gtest/gtest.h>

#include "tests/support/FakeHost.h"

namespace korvane {
namespace {

struct ProfileHost : test::FakeHost {
    bool desktop() override { return m_desktop; }
    bool m_desktop = false;
};

TEST(KeyPrompt, StandsWhereThePictureLeavesItRoom) {
    struct Case {
        bool desktop;
        int32_t width, height;
        int32_t x, y, scale;
    };
    // A panel of 100 x 40 interface pixels.
    const Case cases[] = {
        {false, 240, 320, 70, 276, 1},   {false, 176, 220, 38, 176, 1}, {false, 80, 30, -10, 0, 1},
        {true, 1280, 720, 1072, 632, 2}, {true, 1920, 1080, 1608, 948, 3}, {true, 1720, 720, 1512, 632, 2},
        {true, 60, 30, 0, 0, 1},
    };
    for (const Case& c : cases) {
        ProfileHost host;
        host.m_desktop = c.desktop;
        Ref<Vsprite> prompt = make<Vsprite>();
        prompt->setSize(100, 40);
        placeKeyPrompt(prompt, c.width, c.height);
        EXPECT_EQ(prompt->getX() >> kFixedShift, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(prompt->getY() >> kFixedShift, c.y) << c.width << "x" << c.height;
        EXPECT_EQ(prompt->m_scale, c.scale << kFixedShift) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace korvane
