// The render scale's one meaning across the settings file's percent, the menu and the command line's
// divisor, and which of them the renderer follows.
#include "runtime/RenderSettings.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Every percent a stored file may hold reads as a divisor whose share is at least the percent asked
// (but for the floor of a third), and the menu's steps stay on the three the renderer draws.
TEST(RenderSettings, StoredPercentsMapToTheCoarsestScaleThatKeepsThem) {
    struct Case {
        int32_t percent, divisor;
        const char* label;
        int32_t raised, lowered;
    };
    const Case cases[] = {
        {100, 1, "100%", 33, 50}, {76, 1, "100%", 33, 50}, {75, 1, "100%", 33, 50}, {51, 1, "100%", 33, 50},
        {50, 2, "50%", 100, 33},  {40, 2, "50%", 100, 33}, {34, 2, "50%", 100, 33}, {33, 3, "33%", 50, 100},
        {25, 3, "33%", 50, 100},  {0, 3, "33%", 50, 100},  {-7, 3, "33%", 50, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(renderDivisorOfPercent(c.percent), c.divisor) << c.percent;
        EXPECT_EQ(renderScaleLabel(c.percent), c.label) << c.percent;
        EXPECT_EQ(steppedVideoSetting(Setting::renderScale, c.percent, true), c.raised) << c.percent;
        EXPECT_EQ(steppedVideoSetting(Setting::renderScale, c.percent, false), c.lowered) << c.percent;
    }
    // The percents written back read as the divisor they were written for, and the file's range holds them.
    const SettingEntry& entry = settingEntry(Setting::renderScale);
    for (int32_t divisor = 1; divisor <= kMaxRenderDivisor; ++divisor) {
        const int32_t percent = renderPercentOfDivisor(divisor);
        EXPECT_EQ(renderDivisorOfPercent(percent), divisor);
        EXPECT_GE(percent, entry.minimum);
        EXPECT_LE(percent, entry.maximum);
    }
    EXPECT_EQ(renderDivisorOfPercent(std::stoi(entry.defaultValue)), 1) << "full resolution unless asked";
}

TEST(RenderSettings, ThreadsStepRoundThroughAutoAndTheMenusRange) {
    struct Case {
        int32_t threads, raised, lowered;
    };
    const Case cases[] = {{0, 1, 8}, {1, 2, 0}, {7, 8, 6}, {8, 0, 7}, {64, 0, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(steppedVideoSetting(Setting::renderThreads, c.threads, true), c.raised) << c.threads;
        EXPECT_EQ(steppedVideoSetting(Setting::renderThreads, c.threads, false), c.lowered) << c.threads;
    }
    EXPECT_EQ(steppedVideoSetting(Setting::uiScale, 2, true), -1) << "other settings step as the menu has them";
}

// The command line overrides the setting for its run; the handhelds read no setting at all.
TEST(RenderSettings, TheCommandLineOverridesTheSettingWhichOnlyTheDesktopReads) {
    struct Case {
        int32_t option;
        int32_t setting;
        bool desktop;
        int32_t chosen;
    };
    const Case divisors[] = {{0, 100, true, 1}, {0, 50, true, 2}, {0, 25, true, 3}, {2, 100, true, 2},
                             {1, 33, true, 1},  {0, 33, false, 1}, {3, 100, false, 3}};
    for (const Case& c : divisors) {
        EXPECT_EQ(chosenRenderDivisor(c.option, c.setting, c.desktop), c.chosen) << c.option << " " << c.setting;
    }
    // 0 stands for "as the machine has cores" (1 on a handheld), settled by the platform.
    const Case threads[] = {{0, 0, true, 0}, {0, 3, true, 3}, {4, 3, true, 4}, {2, 0, true, 2},
                            {0, 3, false, 0}, {6, 3, false, 6}};
    for (const Case& c : threads) {
        EXPECT_EQ(chosenRenderThreads(c.option, c.setting, c.desktop), c.chosen) << c.option << " " << c.setting;
    }
}

}  // namespace
}  // namespace korvane
