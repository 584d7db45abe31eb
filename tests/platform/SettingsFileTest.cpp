// The settings file on disk: missing gives defaults, damaged lines are named, a save replaces it whole and
// keeps what the game does not know.
#include "platform/SettingsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/FakeHost.h"

namespace korvane {
namespace {

// The whole file is read in binary mode, so the text is compared byte for byte as it was written.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The directory sits two levels below a fresh temp directory and does not exist yet. Loading keeps
// the defaults (uiScale 0) and creates nothing, so the save has to create the missing levels.
// Removing directory + "../.." climbs from korvane/ past deeper/ back to the temp directory
// itself.
TEST(SettingsFile, MissingFileGivesDefaultsAndSavingCreatesIt) {
    const std::string directory = test::makeTempDirectory() + "deeper/korvane/";
    Settings settings;
    loadSettingsFile(directory, settings);
    EXPECT_EQ(settings.number(Setting::uiScale), 0);
    EXPECT_FALSE(std::filesystem::exists(directory + kSettingsFileName)) << "reading never writes";
    settings.setNumber(Setting::uiScale, 3);
    std::string error;
    ASSERT_TRUE(saveSettingsFile(directory, settings, error)) << error;
    Settings again;
    loadSettingsFile(directory, again);
    EXPECT_EQ(again.number(Setting::uiScale), 3);
    std::filesystem::remove_all(directory + "../..");
}

TEST(SettingsFile, DamagedLinesAreNamedOnStderrAndUnknownKeysSurviveASave) {
    const std::string directory = test::makeTempDirectory();
    std::ofstream(directory + kSettingsFileName) << "[controls]\nleft = nosuchkey\nfuture = 1\n[video]\nui_scale = 2\n";
    Settings settings;
    testing::internal::CaptureStderr();
    loadSettingsFile(directory, settings);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("settings.ini line 2: 'nosuchkey'"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line for the one damaged line";
    EXPECT_EQ(settings.text(Setting::keyLeft), "left, a");
    EXPECT_EQ(settings.number(Setting::uiScale), 2);
    std::string error;
    ASSERT_TRUE(saveSettingsFile(directory, settings, error)) << error;
    const std::string text = readFile(directory + kSettingsFileName);
    EXPECT_NE(text.find("[controls]\n"), std::string::npos);
    EXPECT_NE(text.find("future = 1\n"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(directory + kSettingsFileName + ".tmp"));
    std::filesystem::remove_all(directory);
}

// An empty directory gives the save nowhere to write: it fails and fills in the error.
TEST(SettingsFile, NoDirectoryMeansNoSave) {
    Settings settings;
    std::string error;
    EXPECT_FALSE(saveSettingsFile("", settings, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace korvane
