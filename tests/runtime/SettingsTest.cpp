// The settings table's reader and writer: defaults, damaged lines, unknown keys kept, values round-trip.
#include "runtime/Settings.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(Settings, StartsAtTheTableDefaults) {
    Settings settings;
    EXPECT_EQ(settings.number(Setting::uiScale), 0);
    EXPECT_FALSE(settings.flag(Setting::mouseAim));
    EXPECT_TRUE(settings.flag(Setting::tutorial));
    EXPECT_EQ(settings.number(Setting::volumeMusic), 100);
    EXPECT_EQ(settings.inputs(Setting::keyLeft), (std::vector<std::string>{"left", "a"}));
    // Every table entry sits at the index of its own id and is found again by its section and key.
    for (int32_t i = 0; i < kSettingCount; ++i) {
        const SettingEntry& entry = settingEntry(static_cast<Setting>(i));
        EXPECT_EQ(static_cast<int32_t>(entry.id), i) << entry.key;
        EXPECT_EQ(findSettingEntry(entry.section, entry.key), &entry) << entry.key;
    }
}

TEST(Settings, ReadsValuesOfEveryType) {
    Settings settings;
    std::vector<std::string> problems;
    // The reader accepts comments, CRLF endings, spaces around the key and a key in upper case.
    // Input names are lowercased and the repeated space is dropped, an empty value leaves no
    // inputs, and 007 is stored and written back as 7.
    settings.read("# a comment\n[video]\nui_scale = 3\r\n  FULLSCREEN=on\n[controls]\nfire = Space , rctrl,space\n"
                  "map =\n[mouse]\nsensitivity=007\n",
                  problems);
    EXPECT_TRUE(problems.empty()) << problems[0];
    EXPECT_EQ(settings.number(Setting::uiScale), 3);
    EXPECT_TRUE(settings.flag(Setting::fullscreen));
    EXPECT_EQ(settings.text(Setting::keyFire), "space, rctrl");
    EXPECT_TRUE(settings.inputs(Setting::keyMap).empty());
    EXPECT_EQ(settings.number(Setting::mouseSensitivity), 7);
    EXPECT_EQ(settings.text(Setting::mouseSensitivity), "7");
}

// Each damaged line is named by its number, and its setting keeps what it had.
TEST(Settings, DamagedLinesAreNamedAndKeepTheirSetting) {
    struct Case {
        const char* text;
        int32_t line;
    };
    // Each text breaks one rule on the named line: a value the entry does not take, a line without
    // '=', an unclosed section header, too many inputs, a wrong separator, a word that is no flag,
    // two numbers, or an empty key. Blank lines still count.
    const Case cases[] = {
        {"[video]\nui_scale = 9\n", 2},
        {"[video]\nui_scale = 2x\n", 2},
        {"[video]\nui_scale = 99999999999999\n", 2},
        {"\n\n[video]\nui_scale\n", 4},
        {"[video\nui_scale = 3\n", 1},
        {"[controls]\nleft = a, b, c, d, e\n", 2},
        {"[controls]\nleft = a;b\n", 2},
        {"[mouse]\naim = maybe\n", 2},
        {"[video]\nui_scale = 1 2\n", 2},
        {"[video]\n= 3\n", 2},
    };
    for (const Case& c : cases) {
        Settings settings;
        std::vector<std::string> problems;
        settings.read(c.text, problems);
        ASSERT_EQ(problems.size(), 1u) << c.text;
        // rfind from position 0 matches only at the start, so this checks that the problem begins
        // with "line N:".
        EXPECT_EQ(problems[0].rfind("line " + std::to_string(c.line) + ":", 0), 0u) << problems[0];
        // The damaged line changes nothing, so these three settings keep their table defaults.
        EXPECT_EQ(settings.number(Setting::uiScale), 0) << c.text;
        EXPECT_EQ(settings.text(Setting::keyLeft), "left, a") << c.text;
        EXPECT_FALSE(settings.flag(Setting::mouseAim)) << c.text;
    }
}

TEST(Settings, InputNamesAreCheckedWhenAskedTo) {
    Settings settings;
    std::vector<std::string> problems;
    // The check accepts one-character names only. nosuchkey is refused and left keeps its default,
    // while right takes a.
    settings.read("[controls]\nleft = nosuchkey\nright = a\n", problems,
                  [](const std::string& name) { return name.size() == 1; });
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(settings.text(Setting::keyLeft), "left, a");
    EXPECT_EQ(settings.text(Setting::keyRight), "a");
}

TEST(Settings, WritingKeepsUnknownKeysAndReadsBackTheSame) {
    Settings settings;
    std::vector<std::string> problems;
    // future_option is an unknown key in a known section, and [later] is an unknown section. Both
    // come back verbatim in the written text.
    settings.read("[video]\nfuture_option = 7 and more\nui_scale = 2\n[later]\nthing = x\n", problems);
    settings.setNumber(Setting::volumeEffects, 40);
    settings.setInputs(Setting::keyGunUp, {"page_up"});
    const std::string text = settings.write();
    EXPECT_NE(text.find("future_option = 7 and more\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[later]\nthing = x\n"), std::string::npos) << text;

    Settings again;
    again.read(text, problems);
    EXPECT_TRUE(problems.empty());
    for (int32_t i = 0; i < kSettingCount; ++i) {
        EXPECT_EQ(again.text(static_cast<Setting>(i)), settings.text(static_cast<Setting>(i)));
    }
    // Writing the re-read settings gives the same text, so a second save changes nothing.
    EXPECT_EQ(again.write(), text);
}

TEST(Settings, ChangesCountAndSectionsReset) {
    Settings settings;
    const uint32_t before = settings.generation();
    // set refuses a value past the entry's range and leaves the change count as it was. setNumber
    // instead clamps 500 to 100.
    EXPECT_FALSE(settings.set(Setting::volumeMaster, "101"));
    EXPECT_EQ(settings.generation(), before);
    settings.setNumber(Setting::volumeMaster, 500);
    EXPECT_EQ(settings.number(Setting::volumeMaster), 100) << "clamped to the entry's range";
    settings.setInputs(Setting::keyLeft, {"j"});
    settings.setNumber(Setting::uiScale, 2);
    EXPECT_GT(settings.generation(), before);
    // Only the controls section returns to its defaults; ui_scale in video keeps 2.
    settings.resetSection("controls");
    EXPECT_EQ(settings.text(Setting::keyLeft), "left, a");
    EXPECT_EQ(settings.number(Setting::uiScale), 2);
}

TEST(Settings, OverlongInputIsRefusedWhole) {
    Settings settings;
    std::vector<std::string> problems;
    // The valid ui_scale line is ignored, because the whole text, at more than kMaxSettingsFile
    // characters, is refused with one problem.
    settings.read("[video]\nui_scale = 4\n" + std::string(kMaxSettingsFile, '#'), problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(settings.number(Setting::uiScale), 0);
    problems.clear();
    // A single line of kMaxSettingsLine digits after its key is over the line limit and gives one
    // problem.
    settings.read("[video]\nui_scale = " + std::string(kMaxSettingsLine, '1') + "\n", problems);
    EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
}  // namespace korvane
