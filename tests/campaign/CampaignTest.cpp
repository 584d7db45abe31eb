/*
 * Checks the campaign rules as plain functions of a side and a front position. planMission gives a
 * mission cell, a spawn side and flag markers for a front, or reports the campaign over when a
 * marker is missing. campaignWon then reads that result. The other checks cover the briefing, the
 * enemy count and where the front moves after a battle, and how a level picks its terrain kinds,
 * tank types and the texture prefix it may release. Every check is table-driven, and each failure
 * message names the side and the front or column.
 */
#include <gtest/gtest.h>

#include "game/Campaign.h"

namespace korvane {
namespace {

TEST(CampaignTest, MissionCellsOfTheThreeSides) {
    struct Case {
        int32_t side, front, column, row, spawnSide;
    };
    // The same front gives different cells for different sides: at front 5, Allied is (2, 6)
    // spawning on side 1, while Soviet is (10, 4) spawning on side 3.
    for (const Case& c : {Case{kSideAllied, 5, 2, 6, 1}, Case{kSideAllied, 4, 3, 5, 1}, Case{kSideSoviet, 5, 10, 4, 3},
                          Case{kSideGerman, 5, 2, 6, 3}, Case{kSideGerman, 6, 11, 3, 1},
                          Case{kSideAllied, 1, 6, 4, 1}, Case{kSideSoviet, 9, 14, 1, 3}}) {
        const MissionPlan plan = planMission(c.side, c.front);
        EXPECT_FALSE(plan.campaignOver()) << c.side << "/" << c.front;
        EXPECT_EQ(plan.missionColumn, c.column) << c.side << "/" << c.front;
        EXPECT_EQ(plan.missionRow, c.row) << c.side << "/" << c.front;
        EXPECT_EQ(plan.spawnSide, c.spawnSide) << c.side << "/" << c.front;
    }
}

TEST(CampaignTest, CampaignEndsWhereAMarkerIsMissing) {
    struct Case {
        int32_t side, front;
        bool won;
    };
    // Allied at front 0 took Berlin; at 10 they were pushed out; German at 1 fell back; at 11 passed Moscow.
    for (const Case& c : {Case{kSideAllied, 0, true}, Case{kSideAllied, 10, false}, Case{kSideGerman, 1, false},
                          Case{kSideGerman, 11, true}}) {
        const MissionPlan plan = planMission(c.side, c.front);
        EXPECT_TRUE(plan.campaignOver()) << c.side << "/" << c.front;
        // With no mission marker, campaignWon is given -1 instead of a column, so only the side
        // decides the result.
        EXPECT_EQ(campaignWon(c.side, plan.missionMarker >= 0 ? plan.missionColumn : -1), c.won)
            << c.side << "/" << c.front;
    }
}

// The mission marker shows the enemy's flag and the advance marker the player's own: Allied fights
// toward a German flag, German toward an Allied one.
TEST(CampaignTest, MarkersUseTheRightFlags) {
    const MissionPlan allied = planMission(kSideAllied, 5);
    ASSERT_GE(allied.missionMarker, 0);
    EXPECT_EQ(allied.markers[static_cast<size_t>(allied.missionMarker)].picture, kFlagGerman);
    EXPECT_EQ(allied.markers[static_cast<size_t>(allied.advanceMarker)].picture, kFlagAllied);
    const MissionPlan soviet = planMission(kSideSoviet, 5);
    EXPECT_EQ(soviet.markers[static_cast<size_t>(soviet.advanceMarker)].picture, kFlagSoviet);
    const MissionPlan german = planMission(kSideGerman, 5);
    EXPECT_EQ(german.markers[static_cast<size_t>(german.missionMarker)].picture, kFlagAllied);
    EXPECT_EQ(german.markers[static_cast<size_t>(german.advanceMarker)].picture, kFlagGerman);
}

TEST(CampaignTest, Briefings) {
    // The third argument matches the spawn sides planMission gives: in these cases 1 reads EAST
    // and 3 reads WEST. Only the Allied text carries the two extra sentences.
    EXPECT_EQ(briefingText(kSideAllied, 5, 1),
              "ORDERS FROM ALLIED HQ... ADVANCE EAST AND CLEAR ENEMY FROM FAR BANK... DISABLE CONVOYS AND SCAVENGE "
              "SUPPLIES... 'NEVER SURRENDER!'");
    EXPECT_EQ(briefingText(kSideSoviet, 4, 3),
              "ORDERS FROM COMRADE DRAVEK... ADVANCE WEST AND CLEAR ENEMY FROM FAR BANK...");
    EXPECT_EQ(briefingText(kSideGerman, 6, 1), "ORDERS FROM BERLIN... ADVANCE EAST AND CLEAR ENEMY FROM FAR BANK...");
}

TEST(CampaignTest, EnemyCountsAndFrontMoves) {
    // In these values each step of the first argument adds 5 at front 5 (5, 10, 15), and front 9
    // adds 4 more (19).
    EXPECT_EQ(enemiesToDestroy(0, 5), 5);
    EXPECT_EQ(enemiesToDestroy(1, 5), 10);
    EXPECT_EQ(enemiesToDestroy(2, 5), 15);
    EXPECT_EQ(enemiesToDestroy(2, 9), 19);
    // A German win moves the front up by one and a loss moves it down. The Allied side moves the
    // opposite way: a win takes front 5 to 4.
    EXPECT_EQ(frontAfterBattle(kSideGerman, 5, true), 6);
    EXPECT_EQ(frontAfterBattle(kSideGerman, 5, false), 4);
    EXPECT_EQ(frontAfterBattle(kSideAllied, 5, true), 4);
    EXPECT_EQ(frontAfterBattle(kSideSoviet, 5, false), 6);
}

TEST(CampaignTest, TerrainKindsFromStyleColours) {
    struct Case {
        uint32_t colour;
        int32_t kind;
    };
    // A terrain kind is read from a 24-bit colour, and several colours can share a kind: black and
    // grey both give 5.
    for (const Case& c : {Case{0x000080, 0}, Case{0x008080, 1}, Case{0x00A000, 2}, Case{0x800080, 3},
                          Case{0x400000, 4}, Case{0x000000, 5}, Case{0x808080, 5}, Case{0x808000, 6}}) {
        EXPECT_EQ(terrainKind(c.colour), c.kind) << std::hex << c.colour;
    }
    // In these cases texture base 9 gives 0 and 10 gives itself.
    EXPECT_EQ(textureBase(9), 0);
    EXPECT_EQ(textureBase(10), 10);
}

TEST(CampaignTest, LevelSidesAndTankTypes) {
    EXPECT_STREQ(levelSides(kSideAllied, 2).releasePrefix, "t34");
    EXPECT_EQ(levelSides(kSideSoviet, 10).spawnSide, 3);
    EXPECT_EQ(levelSides(kSideGerman, 6).spawnSide, 3);
    EXPECT_STREQ(levelSides(kSideGerman, 7).releasePrefix, "sherman");
    EXPECT_EQ(enemyTankType(kSideGerman, 5), 1);
    EXPECT_EQ(enemyTankType(kSideGerman, 6), 3);
    EXPECT_EQ(enemyTankType(kSideSoviet, 10), 2);
    EXPECT_EQ(playerTankType(kSideSoviet), 3);
}

// A level never releases the textures of a tank it shows: the German side at Berlin (column 6) meets T-34s.
TEST(CampaignTest, ReleasedTexturesBelongToNoTankOfTheLevel) {
    struct Case {
        int32_t side, column;
        const char* prefix;
    };
    // Each release prefix names a tank type absent from that level, and the German side at column
    // 6 releases none.
    for (const Case& c : {Case{kSideAllied, 2, "t34"}, Case{kSideSoviet, 10, "sherman"}, Case{kSideGerman, 2, "t34"},
                          Case{kSideGerman, 6, ""}, Case{kSideGerman, 11, "sherman"}, Case{kSideAllied, 6, "t34"}}) {
        EXPECT_STREQ(levelReleasePrefix(c.side, c.column), c.prefix) << c.side << " at column " << c.column;
    }
}

}  // namespace
}  // namespace korvane
