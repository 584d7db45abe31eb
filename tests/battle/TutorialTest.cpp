// The tutorial's hints: worded with the keys of the controls in use (the settings' bindings on the desktop,
// whatever they were changed to), and each handed out once, when its time in the battle has come.
#include <gtest/gtest.h>

#include "game/Tutorial.h"

namespace korvane::test {
namespace {

// A setting and the text stored into it before the hints are built. An empty text clears the key,
// which the hints then name as "(unbound)".
struct Binding {
    Setting id;
    const char* value;
};

// One control scheme with its setting overrides and the first four hints it should give. The fifth
// hint is the same for every scheme, so it is checked apart.
struct HintCase {
    const char* name;
    Controls controls;
    std::vector<Binding> bindings;
    std::vector<std::string> firstFour;
};

TEST(TutorialHints, NameTheKeysOfTheControlsInUse) {
    // In the rebound case the words keep the order of each binding list and use at most its first
    // two keys: "f, space, lctrl" reads "F or Space". In the unbound case only the right key is
    // cleared, yet the whole turn pair reads "(unbound)".
    const HintCase cases[] = {
        {"keypad",
         Controls::keypad,
         {},
         {"Up (2) drives, Left/Right turn", "9 aims: the turret turns", "Put the ring on an enemy, fire: 5",
          "3: the map, with the fords"}},
        {"touch",
         Controls::touch,
         {},
         {"Arrow buttons drive and turn", "The aim button turns the turret", "Put the ring on an enemy, fire",
          "The view button: map and fords"}},
        {"desktop defaults",
         Controls::desktop,
         {},
         {"Up or W drives, Left/Right or A/D turn", "Hold Shift or right mouse button to aim: the turret turns",
          "Q/E move the gun: ring on an enemy, fire: Space or Ctrl", "Tab: the map, with the fords"}},
        {"desktop rebound",
         Controls::desktop,
         {{Setting::keyForward, "i"},
          {Setting::keyLeft, "j, left"},
          {Setting::keyRight, "l"},
          {Setting::keyAim, "mouse_right, rshift"},
          {Setting::keyGunUp, "pageup"},
          {Setting::keyGunDown, "pagedown, e"},
          {Setting::keyFire, "f, space, lctrl"},
          {Setting::keyMap, "m"}},
         {"I drives, J/L turn", "Hold right mouse button or Shift to aim: the turret turns",
          "Page Up/Page Down move the gun: ring on an enemy, fire: F or Space", "M: the map, with the fords"}},
        {"desktop unbound",
         Controls::desktop,
         {{Setting::keyForward, ""}, {Setting::keyRight, ""}, {Setting::keyAim, ""}, {Setting::keyFire, ""}},
         {"(unbound) drives, (unbound) turn", "Hold (unbound) to aim: the turret turns",
          "Q/E move the gun: ring on an enemy, fire: (unbound)", "Tab: the map, with the fords"}},
    };
    for (const HintCase& c : cases) {
        // A fresh Settings for each case, so one case's bindings never carry into the next.
        Settings settings;
        // A rejected value ends the test here; otherwise the hints would quietly be checked
        // against the default keys.
        for (const Binding& binding : c.bindings) ASSERT_TRUE(settings.set(binding.id, binding.value)) << c.name;
        const std::vector<std::string> hints = tutorialHints(c.controls, settings);
        ASSERT_EQ(hints.size(), 5u) << c.name;
        EXPECT_EQ(std::vector<std::string>(hints.begin(), hints.begin() + 4), c.firstFour) << c.name;
        EXPECT_EQ(hints.back(), "Cross the river at a ford") << c.name;
    }
}

TEST(TutorialHints, InputWordsReadAsOnTheKeyboard) {
    const std::pair<const char*, const char*> words[] = {
        {"w", "W"},        {"up", "Up"},     {"lshift", "Shift"},    {"rctrl", "Ctrl"},
        {"escape", "Esc"}, {"f5", "F5"},     {"wheel_up", "wheel up"}, {"mouse_left", "left mouse button"},
        {"7", "7"},        {"", ""},
    };
    // inputWord turns a binding name into the word the hints print. A bare digit passes through
    // unchanged, and an empty name gives an empty word.
    for (const auto& [name, word] : words) EXPECT_EQ(inputWord(name), word) << name;
}

TEST(Tutorial, HandsOutEachHintOnceWhenItsTimeHasCome) {
    Ref<Tutorial> made = make<Tutorial>();
    Tutorial& tutorial = *made;
    // start resets the step count, so the same Tutorial can be reused for a later battle.
    tutorial.start(Controls::keypad, Settings());
    EXPECT_EQ(tutorial.due(0), "");
    EXPECT_EQ(tutorial.due(1500), "Up (2) drives, Left/Right turn");
    // Each call hands out at most one hint, even when the time asked for is well past its step.
    EXPECT_EQ(tutorial.due(1600), "") << "the next step is not due yet";
    // A step held back (by a warning on the line) comes when asked, and the ones after it still wait their turn.
    EXPECT_EQ(tutorial.due(9000), "9 aims: the turret turns");
    EXPECT_EQ(tutorial.due(9100), "");
    std::vector<std::string> rest;
    // Hints are drained by asking again at the same time until the empty string comes back,
    // because one call yields one hint.
    for (std::string hint = tutorial.due(60000); !hint.empty(); hint = tutorial.due(60000)) rest.push_back(hint);
    // Five steps in all, minus the two already handed out.
    EXPECT_EQ(rest.size(), 3u);
    EXPECT_EQ(tutorial.due(120000), "") << "the tutorial ends after its last step";
    tutorial.start(Controls::keypad, Settings());
    EXPECT_EQ(tutorial.due(1500), "Up (2) drives, Left/Right turn") << "a new battle starts again";
}

}  // namespace
}  // namespace korvane::test
