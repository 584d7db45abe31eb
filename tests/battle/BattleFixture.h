// A battle of the first Allied mission on the generated map, models and pictures, driven frame by frame
// on a virtual clock, with the screens around it recorded instead of shown.
#pragma once
#include <gtest/gtest.h>

#include "game/Battle.h"
#include "tests/support/BattleRun.h"
#include "tests/support/FakeHost.h"
#include "text/Vfont.h"

namespace korvane::test {

// The game menu answers at once, as if the player had chosen at once.
class RecordedScreens : public BattleScreens {
public:
    void showMainMenu() override {
        ++m_menus;
        m_battle->menuClosed(m_newGame);
    }
    void showCampaign(int32_t) override { ++m_campaigns; }
    void saveRecord() override { ++m_saves; }
    void setRecordField(int32_t index, int32_t value) override {
        if (index == 10) m_resumeX = value;
    }

    int32_t m_menus = 0;
    int32_t m_campaigns = 0;
    int32_t m_saves = 0;
    int32_t m_resumeX = -1;
    // What the game menu answers: a new game was started.
    bool m_newGame = false;
    Battle* m_battle = nullptr;
};

class BattleFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the battle for a screen size and touch-button size (0: text key labels), at a side and front.
    void start(int32_t width, int32_t height, int32_t buttonSize, int32_t side = 1, int32_t front = 5,
               int32_t difficulty = 0);
    // Runs frames until `ms` of virtual time have passed or the battle ends; whether it is still on.
    bool run(int32_t ms);
    // One frame as the frame loop runs it; false once the battle is over.
    bool frame() { return m_run.frame(); }
    // A key press: down and up within the frame, as the window thread hands it over.
    void press(int32_t code);
    void tap(int32_t x, int32_t y);
    int32_t count(int32_t tag);

    FakeHost m_host;
    bool m_ready = false;
    RecordedScreens m_screens;
    Ref<V3dView> m_screen;
    Ref<Vilib> m_pictures;
    Ref<Vfont> m_font;
    Ref<Battle> m_battle;
    BattleRun m_run;
};

}  // namespace korvane::test
