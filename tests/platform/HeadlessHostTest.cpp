// The headless backend: the virtual clock, timed script delivery, the end of the run, the frame log and
// screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/GameSession.h"
#include "platform/HeadlessHost.h"
#include "tests/support/FakeHost.h"
#include "png/Png.h"

namespace korvane {
namespace {

// This factory is handed to GameSession, which builds its application with it.
Ref<Viewport> makeViewport() { return make<Viewport>(); }

struct HeadlessTest : ::testing::Test {
    HeadlessTest() {
        directory = test::makeTempDirectory();
        // The pocketpc profile gives a 240 by 320 screen. The temporary directory serves as both
        // the program directory and the save directory and is removed by the destructor.
        settings.profile = findDeviceProfile("pocketpc");
        settings.programDir = directory;
        settings.saveDir = directory;
    }
    ~HeadlessTest() override { std::filesystem::remove_all(directory); }

    std::string directory;
    LaunchSettings settings;
};

TEST_F(HeadlessTest, TheClockStartsAtTheSeedAndMovesOnlyWhenTheGameSleeps) {
    settings.options.seed = -5;
    HeadlessHost host(settings);
    EXPECT_EQ(host.tickCount(), -5);
    EXPECT_EQ(host.tickCount(), -5);
    host.sleep(64);
    host.sleep(0);
    host.sleep(-3);
    // Only positive sleeps advance the clock: -5 + 64 = 59. elapsed counts from the seed, not from
    // 0.
    EXPECT_EQ(host.tickCount(), 59);
    EXPECT_EQ(host.elapsed(), 64);
}

TEST_F(HeadlessTest, ScriptEventsArriveWhenTheClockReachesThemAndTheRunEndsOnTime) {
    settings.options.runMs = 1000;
    HeadlessHost host(settings);
    std::vector<ScriptEvent> script;
    std::string error;
    const std::string text = "100 press up 200\n150 tap 20 30\n";
    ASSERT_TRUE(parseScript(text.data(), text.size(), script, error));
    host.procedure().setScript(script);
    // The host is installed before the session is built and removed after it is destroyed.
    setHost(&host);
    {
        GameSession session(host.procedure(), makeViewport);
        Viewport* application = session.application();
        EXPECT_EQ(application->m_width, 240);
        host.sleep(99);
        EXPECT_FALSE(application->hasKey());
        host.sleep(1);
        // The press at 100 ms arrives exactly when the clock reaches 100, not after 99.
        EXPECT_TRUE(application->isKeyDown(3));
        host.sleep(50);
        EXPECT_EQ(application->m_tapX.load(), 20);
        host.sleep(150);
        EXPECT_FALSE(application->isKeyDown(3));
        // The press for key 3 is followed in the queue by key 5, which comes from the tap at 150
        // ms.
        EXPECT_EQ(application->nextKey(), 3);
        EXPECT_EQ(application->nextKey(), 5);
        host.sleep(699);
        EXPECT_TRUE(application->isRunning());
        host.sleep(1);
        // The run ends exactly when the clock reaches runMs, 1000.
        EXPECT_FALSE(application->isRunning());
    }
    setHost(nullptr);
}

TEST_F(HeadlessTest, FramesAreLoggedOncePerClockStepAndShotsTakenWhenDue) {
    settings.options.frameLog = directory + "frames.txt";
    settings.options.shots = {
        {0, directory + "first.png"}, {100, directory + "later.png"}, {9999, directory + "never.png"}};
    HeadlessHost host(settings);
    std::string error;
    ASSERT_TRUE(host.procedure().recorder().open(settings.options, error));
    setHost(&host);
    {
        GameSession session(host.procedure(), makeViewport);
        Viewport* application = session.application();
        Ref<Vsprite> panel = make<Vsprite>();
        panel->setFill(0xFF204080);
        panel->setSize(240, 320);
        application->add(panel);
        application->redraw(0, 0);
        application->invalidateRect(0, 0, 10, 10);
        application->invalidateRect(20, 20, 30, 30);
        // Two redraws at time 0 still give a single log line.
        application->redraw(0, 0);
        host.sleep(64);
        panel->setFill(0xFF000000);
        panel->invalidate();
        application->redraw(0, 0);
        host.sleep(64);
        // Clock steps with no redraw add no line, so there are two lines in all.
        host.sleep(64);
        host.procedure().recorder().finish(host.elapsed(), host.procedure().screen());
        application->removeAllDeep();
    }
    setHost(nullptr);
    std::ifstream log(directory + "frames.txt");
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(log, line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 2), "0 ");
    EXPECT_EQ(lines[1].substr(0, 3), "64 ");
    // Each line holds the time and a space, then 16 characters that differ once the screen
    // changes.
    EXPECT_EQ(lines[0].size(), 2u + 16u);
    EXPECT_NE(lines[0].substr(2), lines[1].substr(2));
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(readPng(directory + "first.png", width, height, pixels));
    EXPECT_EQ(width, 240);
    EXPECT_EQ(height, 320);
    // The first paints after the window's creation go through the bitmap path: no 5-6-5 rounding yet.
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x204080u);
    ASSERT_TRUE(readPng(directory + "later.png", width, height, pixels));
    // The shot due at 100 shows the black fill painted at 64.
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0u);
    // The shot due at 9999 is never taken, because the run ends before that time.
    EXPECT_FALSE(std::filesystem::exists(directory + "never.png"));
}

}  // namespace
}  // namespace korvane
