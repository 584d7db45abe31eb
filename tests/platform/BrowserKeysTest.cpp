// The browser's key codes as platform keys, and which keys keep the browser's own handling away.
#include <gtest/gtest.h>

#include "platform/BrowserKeys.h"

namespace korvane {
namespace {

struct BrowserKeyCase {
    int32_t keyCode;
    int32_t location;
    int32_t platformKey;
    bool blocksDefault;
};

TEST(BrowserKeys, MapsKeyCodesAndBlocksOnlyKeysThatTypeNothingTheGameReads) {
    const BrowserKeyCase cases[] = {
        // The handhelds' keys; the keypad's digits are the digits.
        {8, 0, 8, true}, {13, 0, 13, false}, {27, 0, 27, false}, {32, 0, 32, true}, {37, 0, 37, true},
        {38, 0, 38, true}, {39, 0, 39, true}, {40, 0, 40, true}, {112, 0, 112, true}, {113, 0, 113, true},
        {119, 0, 119, true}, {120, 0, 120, true}, {191, 0, 191, false}, {48, 0, 48, false}, {57, 0, 57, false},
        {65, 0, 65, false}, {90, 0, 90, false}, {96, 3, 48, false}, {101, 3, 53, false}, {105, 3, 57, false},
        // The desktop's: Tab (the map, so it must not move the focus), each Shift, Ctrl and Alt of its own
        // side, F3 to F10, navigation and punctuation, with other browsers' punctuation codes folded.
        {9, 0, 9, true}, {16, 1, 160, false}, {16, 2, 161, false}, {17, 1, 162, false}, {17, 2, 163, false},
        {18, 1, 164, false}, {18, 2, 165, false}, {114, 0, 114, false}, {121, 0, 121, false}, {33, 0, 33, false},
        {46, 0, 46, false}, {186, 0, 186, false}, {59, 0, 186, false}, {61, 0, 187, false}, {173, 0, 189, false},
        {222, 0, 222, false},
        // Keys the game has no name for stay the browser's.
        {122, 0, 0, false}, {123, 0, 0, false}, {106, 3, 0, false}, {0, 0, 0, false}, {97 + 'a', 0, 0, false},
        {20, 0, 0, false}, {91, 1, 0, false},
    };
    for (const BrowserKeyCase& c : cases) {
        EXPECT_EQ(platformKeyOfBrowser(c.keyCode, c.location), c.platformKey) << "key code " << c.keyCode;
        EXPECT_EQ(blocksBrowserDefault(c.keyCode), c.blocksDefault) << "key code " << c.keyCode;
    }
}

}  // namespace
}  // namespace korvane
