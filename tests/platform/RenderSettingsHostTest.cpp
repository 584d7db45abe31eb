// The renderer follows the Video settings: read from the settings file on the desktop, overridden by the
// command line for its run, changed at once from the menu but never under a frame being drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/HeadlessHost.h"
#include "platform/SettingsFile.h"
#include "tests/support/FakeHost.h"

namespace korvane {
namespace {

struct RenderSettingsHost : ::testing::Test {
    RenderSettingsHost() {
        directory = test::makeTempDirectory();
        settings.programDir = directory;
        settings.saveDir = directory;
        settings.configDir = directory;
        std::ofstream(directory + kSettingsFileName) << "[video]\nthreads = 3\nrender_scale = 50\n";
    }
    ~RenderSettingsHost() override { std::filesystem::remove_all(directory); }

    std::string directory;
    LaunchSettings settings;
};

TEST_F(RenderSettingsHost, TheFileOnTheDesktopTheCommandLineOverAllTheHandheldsKeepTheirOwn) {
    struct Case {
        const char* device;
        int32_t optionThreads, optionScale;
        int32_t threads, scale;
    };
    const Case cases[] = {
        {"desktop", 0, 0, 3, 2},  {"desktop", 2, 0, 2, 2},  {"desktop", 0, 3, 3, 3},
        {"desktop", 5, 1, 5, 1},  {"pocketpc", 0, 0, 1, 1}, {"smartphone", 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        settings.profile = findDeviceProfile(c.device);
        settings.options.threads = c.optionThreads;
        settings.options.renderScale = c.optionScale;
        HeadlessHost host(settings);
        EXPECT_EQ(host.workers().count(), c.threads) << c.device << " " << c.optionThreads << " " << c.optionScale;
        EXPECT_EQ(host.renderScale(), c.scale) << c.device << " " << c.optionThreads << " " << c.optionScale;
    }
}

TEST_F(RenderSettingsHost, AChangeTakesEffectAtTheNextFrameNotWithinOne) {
    settings.profile = findDeviceProfile("desktop");
    HeadlessHost host(settings);
    ASSERT_EQ(host.workers().count(), 3);
    host.settings().setNumber(Setting::renderScale, 33);
    EXPECT_EQ(host.renderScale(), 3);

    // Changed while a job runs: every part, whatever its thread, still sees the pool it runs on.
    Workers* const running = &host.workers();
    host.settings().setNumber(Setting::renderThreads, 6);
    std::atomic<int32_t> others{0};
    auto part = [&](int32_t, int32_t) {
        if (&host.workers() != running) ++others;
    };
    runParts(*running, 12, part);
    EXPECT_EQ(others.load(), 0);
    EXPECT_EQ(host.workers().count(), 6) << "the next frame draws with the new count";

    host.settings().setNumber(Setting::renderThreads, 1);
    EXPECT_EQ(host.workers().count(), 1);
}

}  // namespace
}  // namespace korvane
