// The desktop's bindings: keys, mouse and gamepad become the game's held keys through the settings, and
// sticks, triggers, the wheel and mouse aim hold them for as long as they ask.
#include "platform/DesktopInput.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/InputHandler.h"
#include "platform/KeyTable.h"
#include "platform/Script.h"
#include "scene/GameKeys.h"

namespace korvane {
namespace {

struct DesktopTest : ::testing::Test {
    // The members are declared in the order settings, desktop, state, input, so each one already
    // exists when the next is built from it.
    DesktopTest() {
        application = make<Viewport>();
        input.setDesktop(&desktop);
        input.setApplication(application);
    }
    std::vector<int32_t> queued() {
        std::vector<int32_t> keys;
        while (application->hasKey()) keys.push_back(application->nextKey());
        return keys;
    }
    bool down(int32_t key) { return application->isKeyDown(key); }

    Settings settings;
    DesktopInput desktop{settings};
    DeviceState state;
    InputHandler input{state};
    Ref<Viewport> application;
};

// Each default binding and the keys every desktop keeps give their game key while held.
TEST_F(DesktopTest, DefaultBindingsHoldTheirGameKeys) {
    const std::pair<const char*, int32_t> cases[] = {
        {"w", kKeyUp},          {"up", kKeyUp},           {"a", kKeyLeft},      {"d", kKeyRight},
        {"s", kKeyDown},        {"space", kKeySelect},    {"lctrl", kKeySelect}, {"q", digitKey(1)},
        {"e", digitKey(7)},     {"tab", digitKey(3)},     {"lshift", kKeyAimHeld}, {"mouse_right", kKeyAimHeld},
        {"escape", kKeyBack},   {"enter", kKeySelect},    {"backspace", kKeyBack}, {"5", digitKey(5)},
    };
    for (const auto& [name, key] : cases) {
        const int32_t code = platformKeyByName(name);
        // keyDownMessage and keyUpMessage report true only for a bound key.
        EXPECT_TRUE(input.keyDownMessage(code)) << name;
        EXPECT_TRUE(down(key)) << name;
        EXPECT_TRUE(input.keyUpMessage(code)) << name;
        EXPECT_FALSE(down(key)) << name;
        // A full press and release queues its game key exactly once.
        EXPECT_EQ(queued(), std::vector<int32_t>{key}) << name;
    }
    EXPECT_FALSE(input.keyDownMessage(platformKeyByName("z")));
    // Unbound keys are not taken, and characters typed on the desktop never queue a key.
    input.characterMessage('z');
    EXPECT_TRUE(queued().empty()) << "typed characters do not reach the desktop's game";
}

// Two inputs on one game key: it is let go only when both are.
TEST_F(DesktopTest, AGameKeyHeldTwiceIsReleasedByTheLastInput) {
    input.keyDownMessage(platformKeyByName("left"));
    input.keyDownMessage(platformKeyByName("a"));
    input.keyUpMessage(platformKeyByName("left"));
    // Releasing one of two inputs on kKeyLeft keeps it held, and the key is queued only once.
    EXPECT_TRUE(down(kKeyLeft));
    input.keyUpMessage(platformKeyByName("a"));
    EXPECT_FALSE(down(kKeyLeft));
    EXPECT_EQ(queued(), std::vector<int32_t>{kKeyLeft});
}

// A new binding takes effect at once; a key held across the change lets go of what it pressed.
TEST_F(DesktopTest, RebindingTakesEffectAndHeldKeysReleaseWhatTheyPressed) {
    input.keyDownMessage(platformKeyByName("q"));
    settings.setInputs(Setting::keyGunUp, {"j"});
    // The release goes to the game key that q pressed before the rebind, so nothing stays stuck.
    input.keyUpMessage(platformKeyByName("q"));
    EXPECT_FALSE(down(digitKey(1)));
    EXPECT_FALSE(input.keyDownMessage(platformKeyByName("q")));
    EXPECT_TRUE(input.keyDownMessage(platformKeyByName("j")));
    EXPECT_TRUE(down(digitKey(1)));
    EXPECT_EQ(desktop.takeLastInput(), "j");
    // takeLastInput returns the name of the last bound input once, then an empty string.
    EXPECT_EQ(desktop.takeLastInput(), "");
}

// Synthetic controller events: the left stick drives past its dead zone, the right stick aims and turns,
// the triggers fire and aim, the D-pad and buttons act, and pulling the pad out lets go of it all.
TEST_F(DesktopTest, GamepadDrivesAimsFiresAndLetsGoWhenRemoved) {
    desktop.padAxis(kPadLeftY, -4000);
    EXPECT_FALSE(down(kKeyUp)) << "inside the dead zone";
    // An axis value of -4000 stays inside the dead zone, while -20000 is past it. A negative left
    // Y means up.
    desktop.padAxis(kPadLeftY, -20000);
    EXPECT_TRUE(down(kKeyUp));
    desktop.padAxis(kPadLeftX, 30000);
    EXPECT_TRUE(down(kKeyRight));
    desktop.padAxis(kPadLeftX, 0);
    EXPECT_FALSE(down(kKeyRight));
    desktop.padAxis(kPadRightX, -30000);
    // The right stick turns and aims at the same time, holding kKeyAimHeld as well.
    EXPECT_TRUE(down(kKeyLeft));
    EXPECT_TRUE(down(kKeyAimHeld));
    desktop.padAxis(kPadRightY, -30000);
    EXPECT_TRUE(down(digitKey(1)));
    desktop.padAxis(kPadRightTrigger, 32767);
    EXPECT_TRUE(down(kKeySelect));
    EXPECT_EQ(desktop.takeLastInput(), "pad:righttrigger");
    desktop.padAxis(kPadRightTrigger, 100);
    // A trigger that falls back to 100 lets go of kKeySelect.
    EXPECT_FALSE(down(kKeySelect));
    input.padButton(padInputByName("y"), true);
    EXPECT_TRUE(down(digitKey(3)));
    input.padButton(padInputByName("dpdown"), true);
    EXPECT_TRUE(down(kKeyDown));
    desktop.padAxis(kPadLeftTrigger, 32767);
    EXPECT_TRUE(down(kKeyAimHeld));
    // Removing the pad releases every key its sticks, triggers and buttons held.
    desktop.padRemoved();
    for (int32_t key : std::vector<int32_t>{kKeyUp, kKeyDown, kKeyLeft, kKeyAimHeld, digitKey(1), digitKey(3)}) {
        EXPECT_FALSE(down(key)) << key;
    }
}

TEST_F(DesktopTest, WheelAndMouseAimHoldKeysForAWhile) {
    // The second argument is a time in ms. The notch holds digitKey(1) past a time of 1050 but
    // releases it by 1200.
    desktop.wheel(1, 1000);
    EXPECT_TRUE(down(digitKey(1)));
    desktop.advance(1050);
    EXPECT_TRUE(down(digitKey(1))) << "a notch outlasts a frame";
    desktop.advance(1200);
    EXPECT_FALSE(down(digitKey(1)));

    desktop.mouseMotion(200, 0, 2000);
    EXPECT_FALSE(down(kKeyRight)) << "mouse aim is off by default";
    settings.setNumber(Setting::mouseAim, 1);
    desktop.mouseMotion(200, 0, 2000);
    EXPECT_FALSE(down(kKeyRight)) << "only while aiming";
    input.keyDownMessage(kPlatformMouseRight);
    // Mouse aim needs both the setting and the right button held. Then a move of 200 right and 100
    // up holds kKeyRight and digitKey(1) until a later time.
    desktop.mouseMotion(200, -100, 2000);
    EXPECT_TRUE(down(kKeyRight));
    EXPECT_TRUE(down(digitKey(1)));
    desktop.advance(2500);
    EXPECT_FALSE(down(kKeyRight));
    input.keyUpMessage(kPlatformMouseRight);
    // Releasing the right button releases kKeyAimHeld.
    EXPECT_FALSE(down(kKeyAimHeld));
}

// The handhelds keep their four gamepad buttons.
TEST(HandheldPad, DpadAndButtonsStandForArrowsEnterEscapeAndTheSoftKey) {
    DeviceState state;
    InputHandler input{state};
    Ref<Viewport> application = make<Viewport>();
    input.setApplication(application);
    // Five buttons are pressed but only four keys are queued: x yields nothing on a handheld.
    for (const char* name : {"dpleft", "a", "b", "start", "x"}) {
        input.padButton(padInputByName(name), true);
        input.padButton(padInputByName(name), false);
    }
    std::vector<int32_t> keys;
    while (application->hasKey()) keys.push_back(application->nextKey());
    EXPECT_EQ(keys, (std::vector<int32_t>{kKeyLeft, kKeySelect, kKeyBack, kKeySoftRight}));
}

TEST(DesktopScript, GamepadAndMouseEventsParseAndBadOnesAreNamed) {
    std::vector<ScriptEvent> events;
    std::string error;
    const std::string text =
        "0 pad-axis leftx -32768\n10 pad-press a 50\n20 mouse-move -5 7\n30 wheel -2\n40 press mouse_right\n";
    ASSERT_TRUE(parseScript(text.data(), text.size(), events, error)) << error;
    // Five lines give seven events because the pad press and the mouse press each add a release.
    // The pad release is due at 10 + 50 = 60 ms and sorts after the mouse press at 40.
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].action, ScriptAction::padAxis);
    EXPECT_EQ(events[0].a, kPadLeftX);
    EXPECT_EQ(events[0].b, -32768);
    EXPECT_EQ(events[1].action, ScriptAction::padDown);
    EXPECT_EQ(events[2].action, ScriptAction::mouseMotion);
    EXPECT_EQ(events[2].a, -5);
    EXPECT_EQ(events[3].action, ScriptAction::wheel);
    EXPECT_EQ(events[3].a, -2);
    EXPECT_EQ(events[4].a, kPlatformMouseRight);
    EXPECT_EQ(events[5].action, ScriptAction::padUp);
    EXPECT_EQ(events[5].ms, 60);
    for (const char* bad : {"0 pad-axis leftz 1", "0 pad-axis leftx 40000", "0 pad-down q", "0 wheel x",
                            "0 mouse-move 1", "0 pad-axis leftx -32769"}) {
        const std::string line = std::string(bad) + "\n";
        EXPECT_FALSE(parseScript(line.data(), line.size(), events, error)) << bad;
        // Every error begins with the number of the failing line.
        EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
    }
}

}  // namespace
}  // namespace korvane
