// The browser's key codes as platform keys, and which keys keep the browser's own handling away.
#include <gtest/gtest.h>

#include "platform/BrowserKeys.h"

namespace korvane {
namespace {

struct BrowserKeyCase {
    int32_t keyCode;
    int32_t platformKey;
    bool blocksDefault;
};

TEST(BrowserKeys, MapsKeyCodesAndBlocksOnlyKeysThatTypeNothingTheGameReads) {
    const BrowserKeyCase cases[] = {
        {8, 8, true},       {13, 13, false},   {27, 27, false},   {32, 32, true},    {37, 37, true},
        {38, 38, true},     {39, 39, true},    {40, 40, true},    {112, 112, true},  {113, 113, true},
        {119, 119, true},   {120, 120, true},  {191, 191, false}, {48, 48, false},   {57, 57, false},
        {65, 65, false},    {90, 90, false},   {96, 48, false},   {101, 53, false},  {105, 57, false},
        {9, 0, false},      {16, 0, false},    {114, 0, false},   {122, 0, false},   {123, 0, false},
        {106, 0, false},    {0, 0, false},     {97 + 'a', 0, false},
    };
    for (const BrowserKeyCase& c : cases) {
        EXPECT_EQ(platformKeyOfBrowser(c.keyCode), c.platformKey) << "key code " << c.keyCode;
        EXPECT_EQ(blocksBrowserDefault(c.keyCode), c.blocksDefault) << "key code " << c.keyCode;
    }
}

}  // namespace
}  // namespace korvane
