// Key, character and stylus messages as they reach the application's viewport.
#include <gtest/gtest.h>

#include <vector>

#include "platform/InputHandler.h"
#include "platform/KeyTable.h"
#include "platform/Script.h"
#include "scene/GameKeys.h"

namespace korvane {
namespace {

struct InputTest : ::testing::Test {
    InputTest() {
        application = make<Viewport>();
        input.setApplication(application);
    }
    std::vector<int32_t> queued() {
        std::vector<int32_t> keys;
        while (application->hasKey()) keys.push_back(application->nextKey());
        return keys;
    }

    DeviceState state;
    InputHandler input{state};
    Ref<Viewport> application;
};

TEST_F(InputTest, HeldArrowStaysDownUntilReleasedAndQueuesOnce) {
    EXPECT_TRUE(input.keyDownMessage(kPlatformLeft));
    EXPECT_TRUE(application->isKeyDown(kKeyLeft));
    EXPECT_TRUE(input.keyUpMessage(kPlatformLeft));
    EXPECT_FALSE(application->isKeyDown(kKeyLeft));
    EXPECT_EQ(queued(), std::vector<int32_t>{kKeyLeft});
}

// A scripted press is a person's: the key message, the character a keyboard types with it, the release.
// The digit '9' reaches the game through its character, the other digits through their key messages.
TEST_F(InputTest, ScriptedPressesReachTheGameAsAPersonsKeysDo) {
    struct Case {
        const char* key;
        std::vector<int32_t> game;
    };
    const Case cases[] = {{"0", {digitKey(0)}},   {"1", {digitKey(1)}},     {"5", {digitKey(5)}},
                          {"8", {digitKey(8)}},   {"9", {kKeyDigit9}},      {"left", {kKeyLeft}},
                          {"down", {kKeyDown}},   {"enter", {kKeySelect}},  {"space", {kKeySpace}},
                          {"a", {97}}};
    for (const Case& c : cases) {
        for (const char* form : {"press", "key-down"}) {
            const std::string text = std::string("0 ") + form + " " + c.key + "\n10 key-up " + c.key + "\n";
            std::vector<ScriptEvent> events;
            std::string error;
            ASSERT_TRUE(parseScript(text.data(), text.size(), events, error)) << error;
            for (const ScriptEvent& e : events) {
                if (e.action == ScriptAction::keyDown) input.keyDownMessage(e.a);
                if (e.action == ScriptAction::keyUp) input.keyUpMessage(e.a);
                if (e.action == ScriptAction::character) input.characterMessage(e.a);
            }
            EXPECT_EQ(queued(), c.game) << form << " " << c.key;
            EXPECT_FALSE(application->isKeyDown(c.game[0])) << form << " " << c.key;
        }
    }
}

TEST_F(InputTest, EscapeAndSoftKeysAlsoPressAtTheirRelease) {
    EXPECT_TRUE(input.keyUpMessage(kPlatformF2));
    EXPECT_TRUE(input.keyUpMessage(kPlatformEscape));
    EXPECT_TRUE(input.keyUpMessage(kPlatformF1));
    EXPECT_TRUE(input.keyUpMessage(kPlatformBackspace));
    EXPECT_EQ(queued(), (std::vector<int32_t>{kKeySoftRight, kKeyBack, kKeySelect}));
    EXPECT_FALSE(application->isKeyDown(kKeySoftRight));
}

TEST_F(InputTest, EscapeAndSoftKeysWithADownMessageActOncePerPress) {
    for (int32_t key : {kPlatformF2, kPlatformEscape, kPlatformF1}) {
        input.keyDownMessage(key);
        input.keyUpMessage(key);
    }
    EXPECT_EQ(queued(), (std::vector<int32_t>{kKeySoftRight, kKeyBack, kKeySelect}));
    // The next press that comes as a release alone still acts.
    input.keyUpMessage(kPlatformF2);
    EXPECT_EQ(queued(), std::vector<int32_t>{kKeySoftRight});
}

TEST_F(InputTest, KeysThatAreNotGameKeysAreUnhandled) {
    EXPECT_FALSE(input.keyDownMessage('9'));
    EXPECT_FALSE(input.keyDownMessage('Q'));
    EXPECT_FALSE(input.keyUpMessage(kPlatformAction));
    EXPECT_TRUE(queued().empty());
}

TEST_F(InputTest, KeyboardTypingFollowsKeyAndCharacterRules) {
    state.hasKeyboard = true;
    // 'd': 53 from the key messages, 100 from the character; 'w': 49, and its character 119 is F8's code.
    input.keyDownMessage('D');
    input.characterMessage('d');
    input.keyUpMessage('D');
    input.keyDownMessage('W');
    input.characterMessage('w');
    input.keyUpMessage('W');
    EXPECT_EQ(queued(), (std::vector<int32_t>{digitKey(5), 100, digitKey(1)}));
    EXPECT_FALSE(application->isKeyDown(digitKey(5)));
}

TEST_F(InputTest, CharactersOnlyForCodesThatAreNotKeys) {
    for (int32_t c :
         {int32_t{'9'}, int32_t{'*'}, int32_t{'#'}, int32_t{' '}, int32_t{'5'}, 13, 0, 128, 200, int32_t{'A'}}) {
        input.characterMessage(c);
    }
    EXPECT_EQ(queued(), (std::vector<int32_t>{'9', '*', '#', 'A'}));
}

TEST_F(InputTest, StylusTapsAndDragsHalvedOnHiResScreens) {
    state.hiRes = true;
    input.stylusDown(300, 400);
    EXPECT_EQ(application->m_tapX.load(), 150);
    EXPECT_EQ(application->m_tapY.load(), 200);
    EXPECT_TRUE(application->isKeyDown(kKeySelect));
    input.stylusMove(320, 380, kLeftButton);
    input.stylusMove(330, 370, kLeftButton);
    EXPECT_EQ(application->m_dragX.load(), 15);
    EXPECT_EQ(application->m_dragY.load(), -15);
    input.stylusUp(340, 360);
    EXPECT_EQ(application->m_tapX.load(), 170);
    EXPECT_EQ(application->m_tapY.load(), 180);
    EXPECT_FALSE(application->isKeyDown(kKeySelect));
    EXPECT_EQ(queued(), std::vector<int32_t>{kKeySelect});
}

TEST_F(InputTest, SelectKeyAfterATapIsNotTheTapAgain) {
    input.stylusDown(40, 50);
    input.stylusUp(40, 50);
    input.keyDownMessage(kPlatformEnter);
    EXPECT_EQ(application->m_tapX.load(), 0);
    EXPECT_EQ(application->m_tapY.load(), 0);
    input.stylusDown(60, 70);
    input.keyDownMessage(kPlatformUp);
    EXPECT_EQ(application->m_tapX.load(), 60);
    EXPECT_EQ(queued(), (std::vector<int32_t>{kKeySelect, kKeySelect, kKeySelect, kKeyUp}));
}

TEST_F(InputTest, StylusMovesCountOnlyWithTheLeftButtonAlone) {
    input.stylusDown(10, 10);
    input.stylusMove(50, 60, 0);
    input.stylusMove(50, 60, kLeftButton | 2);
    EXPECT_EQ(application->m_dragX.load(), 0);
    EXPECT_EQ(application->m_dragY.load(), 0);
    input.stylusMove(12, 15, kLeftButton);
    EXPECT_EQ(application->m_dragX.load(), 2);
    EXPECT_EQ(application->m_dragY.load(), 5);
}

TEST(Input, NothingHappensBeforeTheApplicationExists) {
    DeviceState state;
    InputHandler input(state);
    EXPECT_FALSE(input.keyDownMessage(kPlatformEnter));
    EXPECT_FALSE(input.keyUpMessage(kPlatformEscape));
    input.characterMessage('x');
    input.stylusDown(1, 2);
    input.stylusMove(3, 4, kLeftButton);
    EXPECT_EQ(state.lastStylusX, 0);
}

}  // namespace
}  // namespace korvane
