// The saved record's rules: what a record read back gives, and what a save stores.
#include <gtest/gtest.h>

#include "tests/app/AppFixture.h"

namespace korvane {
namespace {

struct Fields {
    int32_t side, front, difficulty, enemies, soundOff, damage, fuel, rounds, x, z;
};

ByteArray recordOf(const Fields& f) {
    ByteArray record = allocByte(kRecordBytes);
    const int32_t values[][2] = {{kFieldSide, f.side},       {kFieldFront, f.front},   {kFieldDifficulty, f.difficulty},
                                 {kFieldEnemies, f.enemies}, {kFieldSoundOff, f.soundOff}, {kFieldDamage, f.damage},
                                 {kFieldFuel, f.fuel},       {kFieldRounds, f.rounds}, {kFieldX, f.x},
                                 {kFieldZ, f.z}};
    for (const auto& [index, value] : values) putRecordField(record, index, value);
    return record;
}

TEST(SavedRecord, FieldsAreSixteenBitsLowByteFirst) {
    ByteArray record = allocByte(kRecordBytes);
    putRecordField(record, 10, 0x12345);
    EXPECT_EQ(record[20], 0x45);
    EXPECT_EQ(record[21], 0x23);
    EXPECT_EQ(recordField(record, 10), 0x2345);
    putRecordField(record, 12, 7);
    EXPECT_EQ(recordField(record, 12), 0) << "there is no field 12";
}

// What a record read back gives: the campaign applied, or a new one's defaults, and the tank's fields as
// the game takes them.
TEST(SavedRecord, ReadingBackFollowsTheFieldRules) {
    struct Case {
        const char* what;
        Fields stored;
        int32_t bytes;
        int32_t side, front, difficulty, enemies;
        bool soundOff;
        int32_t damage, fuel, rounds, x;
    };
    const Fields valid{3, 7, 2, 9, 1, 12, 8, 6, 300, 200};
    const Case cases[] = {
        {"a fresh installation", {}, 0, 1, 0, 0, 0, false, 40, 20, 20, 0},
        {"a whole record", valid, 24, 3, 7, 2, 9, true, 12, 8, 6, 300},
        {"difficulty 7", {1, 5, 7, 0, 0, 0, 20, 20, 0, 0}, 24, 1, 5, 0, 0, false, 0, 20, 20, 0},
        {"damage 50", {1, 5, 0, 0, 0, 50, 20, 20, 0, 0}, 24, 1, 5, 0, 0, false, 0, 20, 20, 0},
        {"any sound-off value", {1, 5, 0, 0, 9, 0, 20, 20, 0, 0}, 24, 1, 5, 0, 0, true, 0, 20, 20, 0},
        {"a short file", valid, 23, 1, 0, 0, 0, false, 40, 20, 20, 0},
        {"side 0", {0, 7, 2, 9, 1, 12, 8, 6, 300, 200}, 24, 1, 0, 0, 0, false, 40, 20, 20, 0},
        {"side 9", {9, 7, 2, 9, 1, 12, 8, 6, 300, 200}, 24, 1, 0, 0, 0, false, 40, 20, 20, 0},
        {"front 40", {1, 40, 2, 9, 1, 12, 8, 6, 300, 200}, 24, 1, 0, 0, 0, false, 40, 20, 20, 0},
        {"a position off the map", {1, 5, 0, 3, 0, 0, 20, 20, 600, 100}, 24, 1, 5, 0, 3, false, 0, 20, 20, 0},
    };
    for (const Case& c : cases) {
        ByteArray record = recordOf(c.stored);
        const RecordedCampaign campaign = readRecordedCampaign(record, c.bytes);
        EXPECT_EQ(campaign.side, c.side) << c.what;
        EXPECT_EQ(campaign.front, c.front) << c.what;
        EXPECT_EQ(campaign.difficulty, c.difficulty) << c.what;
        EXPECT_EQ(campaign.enemies, c.enemies) << c.what;
        EXPECT_EQ(campaign.soundOff, c.soundOff) << c.what;
        EXPECT_EQ(recordField(record, kFieldDamage), c.damage) << c.what;
        EXPECT_EQ(recordedFuel(record), c.fuel * kFixedOne) << c.what;
        EXPECT_EQ(recordField(record, kFieldRounds), c.rounds) << c.what;
        EXPECT_EQ(recordField(record, kFieldX), c.x) << c.what;
    }
}

// A reserved field keeps what the file held, from a whole record and from the part of a short one.
TEST(SavedRecord, ReservedFieldsKeepWhatTheFileHeld) {
    for (int32_t bytes : {24, 12}) {
        ByteArray record = recordOf({1, 5, 0, 0, 0, 0, 20, 20, 0, 0});
        putRecordField(record, 4, 0xBEEF);
        readRecordedCampaign(record, bytes);
        EXPECT_EQ(recordField(record, 4), 0xBEEF) << bytes << " bytes";
    }
}

// What the game could not have saved is not resumed: the battle starts afresh with a fresh tank, and the
// field is named. A battle the game could have saved is resumed as it was.
TEST(SavedRecord, ABattleIsResumedOnlyWithValuesTheGameCanProduce) {
    struct Case {
        const char* what;
        Fields stored;
        const char* refused;
        int32_t x, fuel, rounds;
    };
    // Difficulty 1 at front 5: ten enemies to destroy.
    const Case cases[] = {
        {"a battle as the game saves it", {1, 5, 1, 10, 0, 30, 1, 0, 300, 200}, nullptr, 300, 1, 0},
        {"no enemies left to destroy", {1, 5, 1, 0, 0, 30, 9, 9, 300, 200}, "enemies", 0, 20, 20},
        {"more enemies than the level has", {1, 5, 1, 11, 0, 30, 9, 9, 300, 200}, "enemies", 0, 20, 20},
        {"65535 enemies", {1, 5, 1, 65535, 0, 30, 9, 9, 300, 200}, "enemies", 0, 20, 20},
        {"no fuel to drive with", {1, 5, 1, 4, 0, 30, 0, 9, 300, 200}, "fuel", 0, 20, 20},
        {"more fuel than a tank holds", {1, 5, 1, 4, 0, 30, 42, 9, 300, 200}, "fuel", 0, 20, 20},
        {"65535 rounds", {1, 5, 1, 4, 0, 30, 9, 65535, 300, 200}, "rounds", 0, 20, 20},
        {"65535 rounds between battles", {1, 5, 1, 0, 0, 30, 9, 65535, 0, 0}, "rounds", 0, 20, 20},
        {"no fuel between battles (topped up)", {1, 5, 1, 0, 0, 30, 0, 9, 0, 0}, nullptr, 0, 0, 9},
    };
    for (const Case& c : cases) {
        ByteArray record = recordOf(c.stored);
        const RecordedCampaign campaign = readRecordedCampaign(record, kRecordBytes);
        if (c.refused == nullptr) {
            EXPECT_EQ(campaign.refused.field, nullptr) << c.what;
        } else {
            ASSERT_NE(campaign.refused.field, nullptr) << c.what;
            EXPECT_STREQ(campaign.refused.field, c.refused) << c.what;
        }
        EXPECT_EQ(recordField(record, kFieldX), c.x) << c.what;
        EXPECT_EQ(recordField(record, kFieldFuel), c.fuel) << c.what;
        EXPECT_EQ(recordField(record, kFieldRounds), c.rounds) << c.what;
        EXPECT_EQ(campaign.front, 5) << c.what << ": the campaign is kept";
    }
}

// Whole units to the nearest; a tank with any fuel left never saves an empty tank.
TEST(SavedRecord, FuelIsSavedToTheNearestUnitAndNeverEmptiedByRounding) {
    const int32_t cases[][2] = {{0, 0},          {-5, 0},          {1, 1},
                                {kFixedOne / 2 - 1, 1}, {kFixedOne * 3 / 2, 2}, {kFixedOne * 7 + kFixedOne / 2 - 1, 7},
                                {kFixedOne * 20, 20}};
    for (const auto& [fuel, units] : cases) EXPECT_EQ(recordFuelUnits(fuel), units) << fuel;
}

struct SaveTest : test::AppFixture {
    // A battle saved at (300, 200) with 12 units of fuel, resumed at the next start.
    void saveBattle() {
        saveGame({{kFieldSide, 1}, {kFieldFront, 5}, {kFieldEnemies, 4}, {kFieldDamage, 33}, {kFieldFuel, 12},
                  {kFieldRounds, 9}, {kFieldX, 300}, {kFieldZ, 200}});
    }
};

// A save stores the tank's place in half world units, truncated, and is always 24 bytes.
TEST_F(SaveTest, TheTankPlaceIsStoredInHalfUnits) {
    saveBattle();
    host.press(3300, '0');
    host.at(3700, [&] {
        app->m_battle->m_playerTank->setPosition3(100 * kFixedOne + 3 * kFixedOne / 4, 0, 50 * kFixedOne);
        app->m_battle->m_playerTank->m_fuel = 7 * kFixedOne + 100;
        app->saveRecord();
    });
    host.stopAt = 3700;
    app->run();
    ASSERT_EQ(host.m_record.size(), 24u);
    // The final save at the end of run stores the same place.
    EXPECT_EQ(savedField(kFieldX), 100);
    EXPECT_EQ(savedField(kFieldZ), 50);
    EXPECT_EQ(savedField(kFieldFuel), 7);
}

// Leaving the game from the menu, before any battle, keeps the battle the record holds to resume, and the
// tank's state with it.
TEST_F(SaveTest, EndingTheGameAtTheMenuKeepsTheBattleToResume) {
    saveBattle();
    host.stopAt = 3600;
    app->run();
    EXPECT_EQ(screens(), (std::vector<std::string>{"menu"}));
    EXPECT_EQ(savedField(kFieldX), 300);
    EXPECT_EQ(savedField(kFieldZ), 200);
    EXPECT_EQ(savedField(kFieldFuel), 12);
    EXPECT_EQ(savedField(kFieldRounds), 9);
    EXPECT_EQ(savedField(kFieldDamage), 33);
    EXPECT_EQ(savedField(kFieldEnemies), 4);
}

// A battle resumed with its last unit of fuel and left with a little of it gone is saved with one unit,
// not with none (which would lose the battle at the next Resume).
TEST_F(SaveTest, ALittleFuelLeftIsSavedAsAUnit) {
    saveBattle();
    host.press(3300, '0');
    host.at(3700, [&] { app->m_battle->m_playerTank->m_fuel = kFixedOne * 6 / 10; });
    host.stopAt = 3800;
    app->run();
    EXPECT_NE(savedField(kFieldX), 0) << "the battle is saved to resume";
    EXPECT_EQ(savedField(kFieldFuel), 1);
}

}  // namespace
}  // namespace korvane
