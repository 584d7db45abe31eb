// The command line: values of every option, and refusals of unknown options and malformed values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/Options.h"

namespace korvane {
namespace {

// The words are taken by value, so adding the program name as the first argument leaves the
// caller's list as it was.
bool parse(std::vector<const char*> words, Options& options, std::string& error) {
    words.insert(words.begin(), "korvane");
    return parseOptions(static_cast<int>(words.size()), words.data(), options, error);
}

// These are the values the parser leaves when no option is given.
TEST(Options, DefaultsWithoutArguments) {
    Options options;
    std::string error;
    ASSERT_TRUE(parse({}, options, error));
    EXPECT_FALSE(options.headless);
    EXPECT_EQ(options.device, "pocketpc");
    EXPECT_EQ(options.runMs, -1);
    EXPECT_EQ(options.scale, 0);
    EXPECT_EQ(options.engineSound, -1);
}

TEST(Options, EveryOptionTakesItsValue) {
    Options options;
    std::string error;
    // Values may follow as the next word or after '='. "-7" is read as the seed, not as an option.
    // --shot can be repeated and keeps its order. "4000:a.png" splits at the colon and "200x300"
    // at the x.
    ASSERT_TRUE(parse({"--headless", "--seed", "-7", "--script", "s.txt", "--run-ms=5000", "--shot", "4000:a.png",
                       "--shot", "0:b.png", "--frame-log", "log.txt", "--audio-out", "out.wav", "--state-log", "st.txt",
                       "--device", "keyboard-phone", "--size", "200x300", "--no-raw-fb", "--rotate", "270", "--scale",
                       "3", "--data-dir", "d", "--save-dir", "s", "--view-model", "T34_Tank", "--sound-log", "sounds.txt",
                       "--engine-sound", "on"},
                      options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.seed, -7);
    EXPECT_EQ(options.script, "s.txt");
    EXPECT_EQ(options.runMs, 5000);
    ASSERT_EQ(options.shots.size(), 2u);
    EXPECT_EQ(options.shots[0].ms, 4000);
    EXPECT_EQ(options.shots[0].path, "a.png");
    EXPECT_EQ(options.shots[1].path, "b.png");
    EXPECT_EQ(options.frameLog, "log.txt");
    EXPECT_EQ(options.audioOut, "out.wav");
    EXPECT_EQ(options.stateLog, "st.txt");
    EXPECT_EQ(options.device, "keyboard-phone");
    EXPECT_EQ(options.width, 200);
    EXPECT_EQ(options.height, 300);
    EXPECT_TRUE(options.noRawFrameBuffer);
    EXPECT_EQ(options.rotate, 270);
    EXPECT_EQ(options.scale, 3);
    EXPECT_EQ(options.dataDir, "d");
    EXPECT_EQ(options.saveDir, "s");
    EXPECT_EQ(options.viewModel, "T34_Tank");
    EXPECT_EQ(options.soundLog, "sounds.txt");
    EXPECT_EQ(options.engineSound, 1);
}

// This covers a missing value, a word that is not a number, a seed too large for 32 bits, a
// negative run time, a shot with no colon, with a name for its time, not ending in .png or with no
// path, and sizes with one, zero or three parts. It also covers rotation 180, scales 0 and 17, an
// unknown device, an empty script, '=' after a flag and after --size, and an engine sound other
// than "on".
TEST(Options, UnknownOptionsAndMalformedValuesAreRefusedInOneLine) {
    const std::vector<std::vector<const char*>> cases = {
        {"--fly"},           {"headless"},          {"--seed"},          {"--seed", "x"},     {"--seed", "99999999999"},
        {"--run-ms", "-1"},  {"--shot", "4000"},    {"--shot", "a:b.png"}, {"--shot", "10:b.jpg"}, {"--shot", "10:"},
        {"--size", "240"},   {"--size", "0x320"},   {"--size", "240x320x2"}, {"--rotate", "180"}, {"--scale", "0"},
        {"--scale", "17"},   {"--device", "phone"}, {"--script", ""},    {"--headless=1"},    {"--size=12x12"},
        {"--engine-sound", "yes"},
    };
    for (const auto& words : cases) {
        Options options;
        std::string error;
        EXPECT_FALSE(parse(words, options, error)) << words[0];
        EXPECT_FALSE(error.empty());
        // The error must fit on a single line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// The help must name every option and every device profile.
TEST(Options, HelpListsEveryOptionAndProfile) {
    const std::string help = helpText();
    for (const char* option : {"--help", "--headless", "--seed", "--script", "--run-ms", "--shot", "--frame-log",
                               "--audio-out", "--state-log", "--device", "--size", "--no-raw-fb", "--rotate", "--scale",
                               "--data-dir", "--save-dir", "--view-model", "--sound-log", "--engine-sound"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    int32_t count = 0;
    // The count comes back through the parameter, and the array holds that many profiles.
    const DeviceProfile* profiles = deviceProfiles(count);
    for (int32_t i = 0; i < count; ++i) EXPECT_NE(help.find(profiles[i].name), std::string::npos);
}

// Detection works from the profile's platform text, OEM text, size and raw-buffer flag, not from
// its name.
TEST(Device, ProfilesSetTheDetectedFlags) {
    struct Case {
        const char* name;
        bool pocketPC, keyboard, raw, hiRes;
        int32_t width, height;
    };
    const Case cases[] = {
        {"pocketpc", true, false, true, false, 240, 320},     {"pocketpc-vga", true, false, false, true, 480, 640},
        {"smartphone", false, false, true, false, 176, 220},  {"smartphone-qvga", false, false, true, false, 240, 320},
        {"keyboard-phone", false, true, true, false, 320, 240},
    };
    for (const Case& c : cases) {
        const DeviceProfile* profile = findDeviceProfile(c.name);
        ASSERT_NE(profile, nullptr) << c.name;
        DeviceState state;
        detectDevice(state, profile->platformText, profile->oemText, profile->width, profile->height,
                     profile->rawFrameBuffer);
        EXPECT_EQ(state.isPocketPC, c.pocketPC) << c.name;
        EXPECT_EQ(state.hasKeyboard, c.keyboard) << c.name;
        EXPECT_EQ(state.useRawFrameBuffer, c.raw) << c.name;
        EXPECT_EQ(state.hiRes, c.hiRes) << c.name;
        EXPECT_EQ(state.screenWidth, c.width) << c.name;
        EXPECT_EQ(state.screenHeight, c.height) << c.name;
    }
    // A 480-wide screen with a raw frame buffer is not doubled.
    DeviceState state;
    // pocketpc-vga is hi-res at the same size without a raw frame buffer, so the buffer alone
    // decides here.
    detectDevice(state, "PocketPC", "", 480, 640, true);
    EXPECT_FALSE(state.hiRes);
}

}  // namespace
}  // namespace korvane
