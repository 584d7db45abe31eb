// Key, character and stylus messages as they reach the application's viewport.
#include <gtest/gtest.h>

#include <vector>

#include "platform/InputHandler.h"
#include "platform/KeyTable.h"
#include "platform/Script.h"

namespace korvane {
namespace {

struct InputTest : ::testing::Test {
    InputTest() {
        // Each test gets a fresh Viewport, so keys queued or held by one test never reach another.
        application = make<Viewport>();
        // Until this call the handler has no application: key messages return false and stylus
        // messages change nothing (see the last test).
        input.setApplication(application);
    }
    // Drains the queue in order and leaves it empty, so a later call returns only keys queued
    // after this one.
    std::vector<int32_t> queued() {
        std::vector<int32_t> keys;
        while (application->hasKey()) keys.push_back(application->nextKey());
        return keys;
    }

    // Declared before input so that it is built first: members are built in declaration order, and
    // input is given state when it is built.
    DeviceState state;
    InputHandler input{state};
    Ref<Viewport> application;
};

// The game code for the left arrow is 1. Down sets it held and up clears it, but down and up
// together queue it only once.
TEST_F(InputTest, HeldArrowStaysDownUntilReleasedAndQueuesOnce) {
    EXPECT_TRUE(input.keyDownMessage(kKeyLeft));
    EXPECT_TRUE(application->isKeyDown(1));
    EXPECT_TRUE(input.keyUpMessage(kKeyLeft));
    EXPECT_FALSE(application->isKeyDown(1));
    EXPECT_EQ(queued(), std::vector<int32_t>{1});
}

// A scripted press is a person's: the key message, the character a keyboard types with it, the release.
// The digit '9' reaches the game through its character, the other digits through their key messages.
TEST_F(InputTest, ScriptedPressesReachTheGameAsAPersonsKeysDo) {
    struct Case {
        const char* key;
        std::vector<int32_t> game;
    };
    // Each name with the game codes its press must queue, for example "left" gives {1} and "0"
    // gives {48}.
    const Case cases[] = {{"0", {48}}, {"1", {49}},    {"5", {53}},    {"8", {56}},  {"9", {57}},
                          {"left", {1}}, {"down", {4}}, {"enter", {5}}, {"space", {32}}, {"a", {97}}};
    for (const Case& c : cases) {
        // Both script forms must give the same result for every key.
        for (const char* form : {"press", "key-down"}) {
            // For "9" with "press" this builds "0 press 9\n10 key-up 9\n".
            const std::string text = std::string("0 ") + form + " " + c.key + "\n10 key-up " + c.key + "\n";
            std::vector<ScriptEvent> events;
            std::string error;
            ASSERT_TRUE(parseScript(text.data(), text.size(), events, error)) << error;
            // Events are handed over in list order with no waiting between them, and only these
            // three actions are passed on.
            for (const ScriptEvent& e : events) {
                if (e.action == ScriptAction::keyDown) input.keyDownMessage(e.a);
                if (e.action == ScriptAction::keyUp) input.keyUpMessage(e.a);
                if (e.action == ScriptAction::character) input.characterMessage(e.a);
            }
            // queued() also empties the queue, so each key and form is checked against its own
            // press only.
            EXPECT_EQ(queued(), c.game) << form << " " << c.key;
            // After the key-up line the key must not stay held.
            EXPECT_FALSE(application->isKeyDown(c.game[0])) << form << " " << c.key;
        }
    }
}

// Four releases with no down message are all handled, yet only three codes are queued: F2 gives 6,
// Escape 7 and F1 5, and Backspace's release queues nothing.
TEST_F(InputTest, EscapeAndSoftKeysAlsoPressAtTheirRelease) {
    EXPECT_TRUE(input.keyUpMessage(kKeyF2));
    EXPECT_TRUE(input.keyUpMessage(kKeyEscape));
    EXPECT_TRUE(input.keyUpMessage(kKeyF1));
    EXPECT_TRUE(input.keyUpMessage(kKeyBackspace));
    EXPECT_EQ(queued(), (std::vector<int32_t>{6, 7, 5}));
    EXPECT_FALSE(application->isKeyDown(6));
}

// When a down message comes first, the release must not queue the key a second time, so each key
// appears once.
TEST_F(InputTest, EscapeAndSoftKeysWithADownMessageActOncePerPress) {
    for (int32_t key : {kKeyF2, kKeyEscape, kKeyF1}) {
        input.keyDownMessage(key);
        input.keyUpMessage(key);
    }
    EXPECT_EQ(queued(), (std::vector<int32_t>{6, 7, 5}));
    // The next press that comes as a release alone still acts.
    input.keyUpMessage(kKeyF2);
    // Only one 6: the release does not act a second time after a down it has already paired with.
    EXPECT_EQ(queued(), std::vector<int32_t>{6});
}

// '9' has no game key in the table, and the action key is not translated, so the handler reports
// all three as unhandled and queues nothing.
TEST_F(InputTest, KeysThatAreNotGameKeysAreUnhandled) {
    EXPECT_FALSE(input.keyDownMessage('9'));
    EXPECT_FALSE(input.keyDownMessage('Q'));
    EXPECT_FALSE(input.keyUpMessage(kKeyAction));
    EXPECT_TRUE(queued().empty());
}

TEST_F(InputTest, KeyboardTypingFollowsKeyAndCharacterRules) {
    // With a keyboard, letter keys become digit keys: 'D' is digit 5 (53) and 'W' is digit 1 (49).
    state.hasKeyboard = true;
    // 'd': 53 from the key messages, 100 from the character; 'w': 49, and its character 119 is F8's code.
    input.keyDownMessage('D');
    input.characterMessage('d');
    input.keyUpMessage('D');
    input.keyDownMessage('W');
    input.characterMessage('w');
    input.keyUpMessage('W');
    EXPECT_EQ(queued(), (std::vector<int32_t>{53, 100, 49}));
    EXPECT_FALSE(application->isKeyDown(53));
}

// No keyboard here. '5' (53), ' ' (32) and 13 are codes of game keys, and 0, 128 and 200 are
// dropped as well. Of the ten characters only '9', '*', '#' and 'A' are queued.
TEST_F(InputTest, CharactersOnlyForCodesThatAreNotKeys) {
    for (int32_t c :
         {int32_t{'9'}, int32_t{'*'}, int32_t{'#'}, int32_t{' '}, int32_t{'5'}, 13, 0, 128, 200, int32_t{'A'}}) {
        input.characterMessage(c);
    }
    EXPECT_EQ(queued(), (std::vector<int32_t>{'9', '*', '#', 'A'}));
}

// Every coordinate is halved on a hi-res screen: the tap at 300,400 lands at 150,200, and the tap
// presses game key 5.
TEST_F(InputTest, StylusTapsAndDragsHalvedOnHiResScreens) {
    state.hiRes = true;
    input.stylusDown(300, 400);
    EXPECT_EQ(application->m_tapX.load(), 150);
    EXPECT_EQ(application->m_tapY.load(), 200);
    EXPECT_TRUE(application->isKeyDown(5));
    input.stylusMove(320, 380, kLeftButton);
    input.stylusMove(330, 370, kLeftButton);
    // The drag is the halved travel from the down point: (330-300)/2 = 15 and (370-400)/2 = -15.
    EXPECT_EQ(application->m_dragX.load(), 15);
    EXPECT_EQ(application->m_dragY.load(), -15);
    // The release moves the tap to 340/2, 360/2 and lets key 5 go.
    input.stylusUp(340, 360);
    EXPECT_EQ(application->m_tapX.load(), 170);
    EXPECT_EQ(application->m_tapY.load(), 180);
    EXPECT_FALSE(application->isKeyDown(5));
    // The whole tap queues key 5 just once.
    EXPECT_EQ(queued(), std::vector<int32_t>{5});
}

// No hi-res here, so coordinates are used as they come.
TEST_F(InputTest, SelectKeyAfterATapIsNotTheTapAgain) {
    input.stylusDown(40, 50);
    input.stylusUp(40, 50);
    input.keyDownMessage(kKeyEnter);
    // The select key resets the tap to 0,0, so the game does not read the Enter press as a second
    // tap at 40,50.
    EXPECT_EQ(application->m_tapX.load(), 0);
    EXPECT_EQ(application->m_tapY.load(), 0);
    input.stylusDown(60, 70);
    input.keyDownMessage(kKeyUp);
    // Another key leaves the new tap where it is.
    EXPECT_EQ(application->m_tapX.load(), 60);
    // The codes are, in order: the first tap, Enter, the second tap, and the up arrow (3).
    EXPECT_EQ(queued(), (std::vector<int32_t>{5, 5, 5, 3}));
}

// Moves with no button (mask 0), or with the left button plus another bit, leave the drag
// unchanged.
TEST_F(InputTest, StylusMovesCountOnlyWithTheLeftButtonAlone) {
    input.stylusDown(10, 10);
    input.stylusMove(50, 60, 0);
    input.stylusMove(50, 60, kLeftButton | 2);
    EXPECT_EQ(application->m_dragX.load(), 0);
    EXPECT_EQ(application->m_dragY.load(), 0);
    input.stylusMove(12, 15, kLeftButton);
    // Measured from the down point at 10,10: 12-10 = 2 and 15-10 = 5.
    EXPECT_EQ(application->m_dragX.load(), 2);
    EXPECT_EQ(application->m_dragY.load(), 5);
}

// With no application attached, the handler does not even record the stylus position in the device
// state.
TEST(Input, NothingHappensBeforeTheApplicationExists) {
    DeviceState state;
    InputHandler input(state);
    EXPECT_FALSE(input.keyDownMessage(kKeyEnter));
    EXPECT_FALSE(input.keyUpMessage(kKeyEscape));
    input.characterMessage('x');
    input.stylusDown(1, 2);
    input.stylusMove(3, 4, kLeftButton);
    EXPECT_EQ(state.lastStylusX, 0);
}

}  // namespace
}  // namespace korvane
