// The key translation table, with and without the letter-key layout, and the script's key names.
#include <gtest/gtest.h>

#include "platform/KeyTable.h"
#include "scene/GameKeys.h"

namespace korvane {
namespace {

// One row of the table: a platform key, its game key without the letter layout, and its game key
// with it.
struct KeyCase {
    int32_t platformKey;
    int32_t plain;
    int32_t withKeyboard;
};

// Letters translate only with the keyboard layout, and only in upper case: 'd', 100, 'B' and 'Q'
// give no key in either layout. The code 114, which the name table below gives for "f3", also
// gives none.
TEST(KeyTable, TranslatesEveryListedKeyInBothLayouts) {
    const KeyCase cases[] = {
        {kPlatformBackspace, kKeyBack, kKeyBack},
        {kPlatformEscape, kKeyBack, kKeyBack},
        {kPlatformEnter, kKeySelect, kKeySelect},
        {kPlatformF1, kKeySelect, kKeySelect},
        {kPlatformSpace, kKeySpace, kKeySpace},
        {'0', digitKey(0), digitKey(0)},
        {'4', digitKey(4), digitKey(4)},
        {'8', digitKey(8), digitKey(8)},
        {'9', kKeyNone, kKeyNone},
        {kPlatformLeft, kKeyLeft, kKeyLeft},
        {kPlatformUp, kKeyUp, kKeyUp},
        {kPlatformRight, kKeyRight, kKeyRight},
        {kPlatformDown, kKeyDown, kKeyDown},
        {kPlatformF2, kKeySoftRight, kKeySoftRight},
        {kPlatformF8, kKeyStar, kKeyStar},
        {kPlatformF9, kKeyHash, kKeyHash},
        {'A', kKeyNone, kKeyStar},
        {'G', kKeyNone, kKeyHash},
        {'W', kKeyNone, digitKey(1)},
        {'E', kKeyNone, digitKey(2)},
        {'R', kKeyNone, digitKey(3)},
        {'S', kKeyNone, digitKey(4)},
        {'D', kKeyNone, digitKey(5)},
        {'F', kKeyNone, digitKey(6)},
        {'Z', kKeyNone, digitKey(7)},
        {'X', kKeyNone, digitKey(8)},
        {'C', kKeyNone, kKeyDigit9},
        {kPlatformSlash, kKeyNone, digitKey(0)},
        {'B', kKeyNone, kKeyNone},
        {'Q', kKeyNone, kKeyNone},
        {'d', kKeyNone, kKeyNone},
        {100, kKeyNone, kKeyNone},
        {0, kKeyNone, kKeyNone},
        {114, kKeyNone, kKeyNone},
        {kPlatformAction, kKeyNone, kKeyNone},
    };
    for (const KeyCase& c : cases) {
        // The second argument chooses the layout, true meaning a keyboard is present.
        EXPECT_EQ(translateKey(c.platformKey, false), c.plain) << "key " << c.platformKey;
        EXPECT_EQ(translateKey(c.platformKey, true), c.withKeyboard) << "key " << c.platformKey << " on a keyboard";
    }
}

// Names are matched in lower case: "A" gives 0. An empty name, an unknown one such as "10" or
// "f11", and a pad name such as "righttrigger" also give 0 here.
TEST(KeyTable, ScriptKeyNamesGivePlatformKeys) {
    const std::pair<const char*, int32_t> names[] = {
        {"left", 37}, {"right", 39}, {"up", 38},   {"down", 40}, {"enter", 13}, {"escape", 27}, {"backspace", 8},
        {"space", 32}, {"f1", 112},  {"f2", 113},  {"f8", 119},  {"f9", 120},   {"slash", 191}, {"0", 48},
        {"9", 57},    {"a", 65},     {"z", 90},    {"A", 0},     {"f3", 114},   {"", 0},        {"10", 0},
        {"tab", 9},   {"lshift", 160}, {"rctrl", 163}, {"mouse_right", kPlatformMouseRight},
        {"wheel_down", kPlatformWheelDown}, {"f11", 0}, {"righttrigger", 0},
    };
    for (const auto& [name, code] : names) EXPECT_EQ(platformKeyByName(name), code) << name;
}

// Bindings name inputs and read them back: every name gives a code whose name is itself.
TEST(KeyTable, InputNamesRoundTrip) {
    // Codes below kPlatformPadFirst are looked up as keys and the rest as pad inputs. Codes with
    // no name are skipped.
    for (int32_t code = 1; code <= kPlatformPadLast; ++code) {
        const std::string name = inputName(code);
        if (name.empty()) continue;
        const int32_t back = code >= kPlatformPadFirst ? padInputByName(name.c_str()) : platformKeyByName(name.c_str());
        EXPECT_EQ(back, code) << name;
    }
    // Key names and pad names are looked up separately: "a" is the first pad input here but key 65
    // above, and "space" is unknown to the pad lookup.
    EXPECT_EQ(padInputByName("a"), kPlatformPadFirst);
    EXPECT_EQ(padInputByName("righttrigger"), kPlatformPadRightTrigger);
    EXPECT_EQ(padInputByName("space"), 0);
    EXPECT_STREQ(inputName(kPlatformLeftShift), "lshift");
    // A code with no name gives an empty string.
    EXPECT_STREQ(inputName(0x1FF), "");
}

}  // namespace
}  // namespace korvane
