// The key translation table, with and without the letter-key layout, and the script's key names.
#include <gtest/gtest.h>

#include "platform/KeyTable.h"

namespace korvane {
namespace {

struct KeyCase {
    int32_t platformKey;
    int32_t plain;
    int32_t withKeyboard;
};

TEST(KeyTable, TranslatesEveryListedKeyInBothLayouts) {
    const KeyCase cases[] = {
        {8, 7, 7},     {27, 7, 7},    {13, 5, 5},    {112, 5, 5},   {32, 32, 32},  {48, 48, 48}, {52, 52, 52},
        {56, 56, 56},  {57, 0, 0},    {37, 1, 1},    {38, 3, 3},    {39, 2, 2},    {40, 4, 4},   {113, 6, 6},
        {119, 42, 42}, {120, 35, 35}, {'A', 0, 42},  {'G', 0, 35},  {'W', 0, 49},  {'E', 0, 50}, {'R', 0, 51},
        {'S', 0, 52},  {'D', 0, 53},  {'F', 0, 54},  {'Z', 0, 55},  {'X', 0, 56},  {'C', 0, 57}, {191, 0, 48},
        {'B', 0, 0},   {'Q', 0, 0},   {'d', 0, 0},   {100, 0, 0},   {0, 0, 0},     {114, 0, 0},  {0x86, 0, 0},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(translateKey(c.platformKey, false), c.plain) << "key " << c.platformKey;
        EXPECT_EQ(translateKey(c.platformKey, true), c.withKeyboard) << "key " << c.platformKey << " on a keyboard";
    }
}

TEST(KeyTable, ScriptKeyNamesGivePlatformKeys) {
    const std::pair<const char*, int32_t> names[] = {
        {"left", 37}, {"right", 39}, {"up", 38},   {"down", 40}, {"enter", 13}, {"escape", 27}, {"backspace", 8},
        {"space", 32}, {"f1", 112},  {"f2", 113},  {"f8", 119},  {"f9", 120},   {"slash", 191}, {"0", 48},
        {"9", 57},    {"a", 65},     {"z", 90},    {"A", 0},     {"f3", 0},     {"", 0},        {"10", 0},
    };
    for (const auto& [name, code] : names) EXPECT_EQ(platformKeyByName(name), code) << name;
}

}  // namespace
}  // namespace korvane
