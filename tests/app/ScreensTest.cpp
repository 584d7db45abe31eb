// The game's screens as a player meets them: the menu of a first start, a new campaign, the level item,
// the side chosen again, help, the briefing, the key guard, the end of a campaign, resuming and exiting.
#include <gtest/gtest.h>

#include "game/Campaign.h"
#include "game/screens/ResultScreen.h"
#include "scene/GameKeys.h"
#include "tests/app/AppFixture.h"
#include "text/Vtext.h"

namespace korvane {
namespace {

using Screens = std::vector<std::string>;

// The title is over at 3000 ms: keys from here reach the first screen.
constexpr int32_t kReady = 3300;
constexpr int32_t kDown = 4;
constexpr int32_t kUp = 3;
constexpr int32_t kSelect = 5;

struct ScreensTest : test::AppFixture {
    // The text of the item with the code in the menu shown now ("" without one).
    std::string itemText(int32_t code) {
        Vmenu* menu = shown<Vmenu>();
        for (Vsprite* item = menu != nullptr ? menu->m_firstChild.get() : nullptr; item; item = item->m_next) {
            if (item->m_tag != code) continue;
            Vsprite* text = item->m_firstChild ? item->m_firstChild->m_next.get() : item;
            auto* node = dynamic_cast<Vtext*>(text != nullptr ? text : item);
            return node != nullptr && node->getText() ? node->getText()->chars() : "";
        }
        return "";
    }
    int32_t menuItems() {
        int32_t count = 0;
        Vmenu* menu = shown<Vmenu>();
        for (Vsprite* item = menu != nullptr ? menu->m_firstChild.get() : nullptr; item; item = item->m_next) ++count;
        return count;
    }
    bool showsPicture(int32_t index) {
        for (Vsprite* node = app->m_firstChild; node != nullptr; node = node->m_next) {
            if (node->m_picture == index) return true;
        }
        return false;
    }
};

TEST_F(ScreensTest, AFirstStartShowsTheMenuWithoutResumeAndTheBackKeysDoNotCloseIt) {
    int32_t items = 0;
    host.at(kReady, [&] { items = menuItems(); });
    host.press(3500, '0');
    host.press(3700, kKeyBack);
    host.press(3900, kKeySoftRight);
    host.stopAt = 5000;
    app->run();
    EXPECT_EQ(items, 5) << "New Game, Sound, Help, About, Exit";
    EXPECT_EQ(screens(), Screens{"menu"});
    // The first start is saved at the end as a new record.
    EXPECT_EQ(host.m_record.size(), 24u);
    EXPECT_EQ(savedField(kFieldSide), 1);
    EXPECT_EQ(savedField(kFieldFront), 0);
    EXPECT_EQ(savedField(kFieldDamage), 40);
    EXPECT_EQ(savedField(kFieldFuel), 20);
    EXPECT_EQ(savedField(kFieldRounds), 20);
}

TEST_F(ScreensTest, ANewGameAsGermanOnMediumBriefsTheFirstMission) {
    host.press(kReady, kSelect);
    for (int32_t t : {3500, 3600, 3700}) host.press(t, kDown);
    host.press(3800, kSelect);
    host.press(3900, kUp);
    host.press(4000, kUp);
    host.press(4100, kSelect);
    host.stopAt = 6000;
    app->run();
    EXPECT_EQ(screens(), (Screens{"menu", "newgame", "campaign"}));
    const std::string& last = host.m_stateLines.back();
    EXPECT_EQ(value(last, "side"), 2);
    EXPECT_EQ(value(last, "difficulty"), 1);
    EXPECT_EQ(value(last, "front"), 5);
    EXPECT_EQ(savedField(kFieldSide), 2);
    EXPECT_EQ(savedField(kFieldFront), 5);
    EXPECT_EQ(savedField(kFieldDifficulty), 1);
    EXPECT_EQ(savedField(kFieldX), 0);
}

TEST_F(ScreensTest, TheLevelItemCyclesBackToEasy) {
    std::vector<std::string> texts;
    const auto read = [&] { texts.push_back(itemText('L')); };
    host.press(kReady, kSelect);
    host.at(3500, read);
    for (int32_t t : {3600, 3800, 4000}) {
        host.press(t, 'L');
        host.at(t + 100, read);
    }
    host.stopAt = 4300;
    app->run();
    EXPECT_EQ(texts, (std::vector<std::string>{"Level: Easy  ", "Level: Medium", "Level: Hard", "Level: Easy"}));
    EXPECT_EQ(app->m_difficulty, 0);
}

// The same side again keeps its tank and still starts over at front 5 with a fresh one's supplies; another
// side gets a tank of its own.
TEST_F(ScreensTest, ChoosingTheSameSideKeepsTheTankAndANewSideGetsItsOwn) {
    saveGame({{kFieldSide, 1}, {kFieldFront, 3}, {kFieldFuel, 5}, {kFieldRounds, 3}, {kFieldDamage, 30}});
    Tank* before = nullptr;
    Tank* same = nullptr;
    Tank* other = nullptr;
    int32_t rounds = 0;
    host.at(kReady, [&] { before = app->m_battle->m_playerTank; });
    // New Game (the menu opens on Resume), Yes to the question, Allied Ace.
    host.press(3400, kUp);
    host.press(3450, kSelect);
    host.press(3500, kDown);
    host.press(3550, kSelect);
    host.press(3600, kSelect);
    host.at(3800, [&] {
        same = app->m_battle->m_playerTank;
        rounds = same->m_rounds;
    });
    host.press(3900, '0');
    host.press(4000, kUp);
    host.press(4050, kSelect);
    host.press(4100, kDown);
    host.press(4150, kSelect);
    host.press(4300, kDown);
    host.press(4400, kSelect);
    host.at(4600, [&] { other = app->m_battle->m_playerTank; });
    host.stopAt = 4700;
    app->run();
    EXPECT_EQ(same, before);
    EXPECT_EQ(rounds, 20);
    EXPECT_NE(other, before);
    EXPECT_EQ(savedField(kFieldSide), 2);
    EXPECT_EQ(savedField(kFieldFront), 5);
}

TEST_F(ScreensTest, HelpOpensAtTheTopAndPagesDownAndUp) {
    std::vector<int32_t> tops;
    std::vector<bool> pageUp;
    const auto look = [&] {
        Vtext* panel = shown<Vtext>();
        tops.push_back(panel != nullptr ? panel->getY() >> kFixedShift : 1);
        pageUp.push_back(showsPicture(40));
    };
    host.press(kReady, 'H');
    host.at(3500, look);
    host.press(3600, kDown);
    host.at(3700, look);
    host.press(3800, kUp);
    host.at(3900, look);
    host.press(4000, kKeyBack);
    host.stopAt = 4200;
    app->run();
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_EQ(tops[0], 0);
    EXPECT_LT(tops[1], 0);
    EXPECT_EQ(tops[2], 0);
    EXPECT_EQ(pageUp, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(screens(), (Screens{"menu", "help", "menu"}));
}

// With a campaign on, the menu opens first; leaving it shows the map, whose briefing starts the mission
// once it has scrolled past, with the campaign music every four seconds.
TEST_F(ScreensTest, TheBriefingStartsTheMissionByItself) {
    saveGame({{kFieldSide, 1}, {kFieldFront, 4}, {kFieldFuel, 20}, {kFieldRounds, 20}});
    host.press(kReady, '0');
    host.stopAt = 40000;
    app->run();
    EXPECT_EQ(screens(), (Screens{"menu", "campaign", "battle"}));
    const int32_t shown = value(firstLine("campaign"), "ms");
    const int32_t started = value(firstLine("battle"), "ms");
    EXPECT_GT(started - shown, 10000);
    EXPECT_GE(std::count(host.m_sounds.begin(), host.m_sounds.end(), "music2"), (started - shown) / 4000);
    EXPECT_EQ(app->m_battle, nullptr);
}

// A key already waiting when the map opens is ignored for a second; a key after that starts the mission.
// Three quick selects: New Game, Allied Ace, and one left over as the map of the new campaign opens.
TEST_F(ScreensTest, AKeyWaitingAsTheMapOpensIsIgnoredForASecond) {
    host.at(kReady, [&] {
        for (int32_t i = 0; i < 3; ++i) {
            app->keyDown(kSelect);
            app->keyUp(kSelect);
        }
    });
    host.press(5000, kSelect);
    host.stopAt = 6000;
    app->run();
    EXPECT_EQ(screens(), (Screens{"menu", "newgame", "campaign", "battle"}));
    EXPECT_GE(value(firstLine("battle"), "ms"), 5000);
}

// The end of a campaign: the map without a mission, then the end picture (with the victory overlay when
// the campaign was won) until a key, and the menu with no campaign on.
TEST_F(ScreensTest, TheEndOfACampaignLeadsBackToTheMenu) {
    struct Case {
        int32_t side, front;
        bool victory;
    };
    for (const Case& c : {Case{kSideGerman, 11, true}, Case{kSideAllied, 10, false}, Case{kSideGerman, 1, false}}) {
        test::GameRun run;
        run.saveGame({{kFieldSide, c.side}, {kFieldFront, c.front}});
        int32_t picture = -1;
        std::vector<int32_t> overlays;
        run.host.press(kReady, '0');
        run.host.press(3600, kSelect);
        run.host.at(3800, [&] {
            for (Vsprite* node = run.app->m_firstChild; node != nullptr; node = node->m_next) {
                if (node->m_picture != 43 && node->m_picture != 46) continue;
                picture = node->m_picture;
                for (Vsprite* child = node->m_firstChild; child != nullptr; child = child->m_next) {
                    overlays.push_back(child->m_picture);
                }
            }
        });
        run.host.press(4000, kSelect);
        run.host.stopAt = 4500;
        run.app->run();
        EXPECT_EQ(run.screens(), (Screens{"menu", "campaign", "end", "menu"})) << "side " << c.side << " front "
                                                                               << c.front;
        // A won campaign shows the victory overlay and the winner's insignia; a lost one the defeat picture.
        const int32_t insignia = c.side == kSideGerman ? kFlagGerman : kFlagAllied;
        EXPECT_EQ(picture, c.victory ? 43 : 46) << "side " << c.side << " front " << c.front;
        const std::vector<int32_t> expected = c.victory ? std::vector<int32_t>{44, insignia} : std::vector<int32_t>{};
        EXPECT_EQ(overlays, expected)
            << "side " << c.side << " front " << c.front;
        EXPECT_EQ(run.savedField(kFieldFront), 0) << "the campaign is over";
        EXPECT_EQ(std::count(run.host.m_sounds.begin(), run.host.m_sounds.end(), "music3"), 2);
    }
}

// A won battle moves the front towards the enemy, is saved with no battle to resume, and the map shows
// the next mission; the victory plays "music3".
TEST_F(ScreensTest, AWonBattleMovesTheFrontAndSaves) {
    saveGame({{kFieldSide, 1}, {kFieldFront, 5}, {kFieldFuel, 20}, {kFieldRounds, 20}});
    host.press(kReady, '0');
    host.press(3500, kSelect);
    host.at(5000, [&] { app->m_battle->m_game->m_enemiesLeft = 0; });
    // Keys pressed while the battle runs on and fades do not skip its result.
    host.press(7000, kSelect);
    host.press(10000, kSelect);
    int32_t savedFront = 0;
    int32_t savedX = -1;
    int32_t column = 0;
    int32_t row = 0;
    host.at(10500, [&] {
        savedFront = savedField(kFieldFront);
        savedX = savedField(kFieldX);
        column = app->m_battle->m_missionColumn;
        row = app->m_battle->m_missionRow;
    });
    host.stopAt = 10600;
    app->run();
    EXPECT_EQ(screens(), (Screens{"menu", "campaign", "battle", "result", "campaign"}));
    EXPECT_EQ(savedFront, 4);
    EXPECT_EQ(savedX, 0);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(value(firstLine("campaign"), "front"), 5);
    EXPECT_EQ(value(firstLine("result"), "front"), 4);
    EXPECT_EQ(value(host.m_stateLines.back(), "front"), 4);
    EXPECT_EQ(app->m_campaignPos, 4);
    EXPECT_EQ(std::count(host.m_sounds.begin(), host.m_sounds.end(), "music3"), 2);
}

// A battle left by closing the game keeps its place, enemies and the tank's state in the record.
TEST_F(ScreensTest, QuittingInABattleSavesItsPlaceAndTheTankState) {
    saveGame({{kFieldSide, 1}, {kFieldFront, 5}, {kFieldFuel, 20}, {kFieldRounds, 20}});
    host.press(kReady, '0');
    host.press(3500, kSelect);
    host.at(4500, [&] { app->keyDown(kUp); });
    host.at(6000, [&] { app->keyUp(kUp); });
    host.stopAt = 7000;
    app->run();
    const std::string& last = host.m_stateLines.back();
    ASSERT_EQ(last.find("screen="), std::string::npos) << last;
    EXPECT_EQ(savedField(kFieldX), value(last, "x") >> kFixedShift);
    EXPECT_EQ(savedField(kFieldZ), value(last, "z") >> kFixedShift);
    EXPECT_GT(savedField(kFieldX), 0);
    EXPECT_EQ(savedField(kFieldFuel), recordFuelUnits(value(last, "fuel")));
    EXPECT_EQ(savedField(kFieldRounds), value(last, "rounds"));
    EXPECT_EQ(savedField(kFieldDamage), value(last, "damage"));
    EXPECT_EQ(savedField(kFieldEnemies), value(last, "enemies"));
    EXPECT_EQ(savedField(kFieldFront), 5);
}

// The next start leaves the menu straight into the battle, at the stored place with the stored fuel,
// rounds, damage and enemies: nothing is topped up.
TEST_F(ScreensTest, TheNextStartResumesTheBattleAtTheSavedPlace) {
    saveGame({{kFieldSide, 1}, {kFieldFront, 5}, {kFieldEnemies, 4}, {kFieldDamage, 33}, {kFieldFuel, 12},
              {kFieldRounds, 9}, {kFieldX, 300}, {kFieldZ, 200}});
    host.press(kReady, '0');
    host.stopAt = 3600;
    app->run();
    EXPECT_EQ(screens(), (Screens{"menu", "battle"}));
    const std::string battle = firstLine("battle");
    EXPECT_EQ(value(battle, "x"), 300 << kFixedShift);
    EXPECT_EQ(value(battle, "z"), 200 << kFixedShift);
    EXPECT_EQ(value(battle, "fuel"), 12 << kFixedShift);
    EXPECT_EQ(value(battle, "rounds"), 9);
    EXPECT_EQ(value(battle, "damage"), 33);
    EXPECT_EQ(value(battle, "enemies"), 4);
}

TEST_F(ScreensTest, TheSoundSwitchIsSavedAndKeptAtTheNextStart) {
    host.press(kReady, 'S');
    host.stopAt = 3600;
    app->run();
    EXPECT_EQ(savedField(kFieldSoundOff), 1);
    EXPECT_EQ(value(host.m_stateLines.back(), "sound"), 0);

    test::GameRun next;
    next.host.m_record = host.m_record;
    std::string text;
    next.host.at(kReady, [&] {
        Vmenu* menu = next.shown<Vmenu>();
        Vsprite* item = menu != nullptr ? menu->m_firstChild->m_next.get() : nullptr;
        auto* label = item != nullptr ? dynamic_cast<Vtext*>(item->m_firstChild->m_next.get()) : nullptr;
        if (label != nullptr) text = label->getText()->chars();
    });
    next.host.stopAt = 3500;
    next.app->run();
    EXPECT_EQ(text, "Sound: Off");
    EXPECT_TRUE(next.host.m_sounds.empty()) << "not even the title's music";
}

// The menu offers Fullscreen, below Sound, only where the host can switch it; choosing it asks the host
// and keeps the menu open (elsewhere the third item is Help, as before).
TEST_F(ScreensTest, FullscreenIsInTheMenuOnlyWhereTheHostCanSwitchIt) {
    struct Case {
        bool allowed;
        int32_t items;
        const char* third;
        int32_t toggles;
        Screens screens;
    };
    const Case cases[] = {{false, 5, "Help", 0, {"menu", "help"}}, {true, 6, "Fullscreen", 1, {"menu"}}};
    for (const Case& c : cases) {
        test::GameRun run;
        run.host.m_fullscreenAllowed = c.allowed;
        int32_t items = 0;
        std::string third;
        run.host.at(kReady, [&] {
            Vmenu* menu = run.shown<Vmenu>();
            for (Vsprite* item = menu != nullptr ? menu->m_firstChild.get() : nullptr; item; item = item->m_next) {
                if (++items != 3) continue;
                auto* label = dynamic_cast<Vtext*>(item->m_firstChild->m_next.get());
                if (label != nullptr) third = label->getText()->chars();
            }
        });
        run.host.press(3400, kDown);
        run.host.press(3500, kDown);
        run.host.press(3600, kSelect);
        run.host.stopAt = 4000;
        run.app->run();
        EXPECT_EQ(items, c.items) << "allowed " << c.allowed;
        EXPECT_EQ(third, c.third) << "allowed " << c.allowed;
        EXPECT_EQ(run.host.m_fullscreenToggles, c.toggles) << "allowed " << c.allowed;
        EXPECT_EQ(run.screens(), c.screens) << "allowed " << c.allowed;
    }
}

// In a battle the menu opens on Resume; New Game asks first, and only Yes leads to the new-game menu.
TEST_F(ScreensTest, ANewGameFromTheBattleMenuAbandonsTheBattleOnlyWhenTheAnswerIsYes) {
    saveGame({{kFieldSide, 1}, {kFieldFront, 7}, {kFieldFuel, 20}, {kFieldRounds, 20}});
    host.press(kReady, '0');
    host.press(3500, kSelect);
    host.press(4400, '0');
    host.press(4500, '0');
    host.press(4600, kSelect);  // Resume: back to the battle, its labels hidden
    host.press(4650, '0');
    host.press(4700, '0');
    host.press(4750, kUp);
    host.press(4800, kSelect);  // New Game
    host.press(4850, kSelect);  // No
    host.press(4900, kSelect);  // New Game again
    host.press(4950, kDown);
    host.press(5000, kSelect);  // Yes
    host.press(5100, kDown);
    host.press(5200, kSelect);  // German Ace
    host.press(5500, kSelect);
    host.at(6500, [&] {
        host.m_active = false;
        app->keyDown(kKeySoftRight);
        app->keyUp(kKeySoftRight);
    });
    host.press(7000, kKeySoftRight);
    host.stopAt = 7500;
    app->run();
    EXPECT_EQ(screens(), (Screens{"menu", "campaign", "battle", "menu", "battle", "menu", "abandon", "menu",
                                  "abandon", "newgame", "campaign", "battle", "menu"}));
    EXPECT_EQ(value(firstLine("newgame"), "front"), 7);
    EXPECT_EQ(value(host.m_stateLines.back(), "front"), 5);
    EXPECT_EQ(value(host.m_stateLines.back(), "side"), 2);
}

// The campaign map is centred; on a screen narrower than the map the mission stays in view.
TEST(CampaignMap, IsCentredAndKeepsTheMissionInView) {
    struct Case {
        int32_t width, height, side, x, y;
    };
    for (const Case& c : {Case{240, 320, kSideAllied, 0, 40}, Case{240, 320, kSideSoviet, -80, 40},
                          Case{176, 220, kSideSoviet, -112, 0}, Case{176, 220, kSideAllied, 0, 0},
                          Case{400, 180, kSideAllied, 40, 0}}) {
        test::GameRun run(c.width, c.height);
        run.saveGame({{kFieldSide, c.side}, {kFieldFront, 5}});
        int32_t x = 1;
        int32_t y = 1;
        run.host.press(kReady, '0');
        run.host.at(3600, [&] {
            x = run.app->m_page->getX() >> kFixedShift;
            y = run.app->m_page->getY() >> kFixedShift;
        });
        run.host.stopAt = 3700;
        run.app->run();
        EXPECT_EQ(x, c.x) << c.width << " x " << c.height << " side " << c.side;
        EXPECT_EQ(y, c.y) << c.width << " x " << c.height << " side " << c.side;
    }
    releaseRuntime();
}

TEST_F(ScreensTest, ExitInTheMenuSavesAndEnds) {
    for (int32_t t : {3300, 3400, 3500, 3600}) host.press(t, kDown);
    host.press(3700, kSelect);
    app->run();
    EXPECT_LT(host.m_now, 4000);
    EXPECT_EQ(host.m_saves, 1);
    EXPECT_EQ(host.m_record.size(), 24u);
}

TEST_F(ScreensTest, AFailedSaveLeavesTheGameGoing) {
    host.m_canSave = false;
    host.press(kReady, 'S');
    host.stopAt = 3600;
    app->run();
    EXPECT_TRUE(host.m_record.empty());
    EXPECT_EQ(value(host.m_stateLines.back(), "sound"), 0);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// Enter pressed again and again during the title reaches no screen: the saved campaign is left as it was
// and the menu opens on Resume, so one more Enter goes back to it.
TEST_F(ScreensTest, KeysPressedDuringTheTitleAreDroppedAndTheMenuOpensOnResume) {
    saveGame({{kFieldSide, kSideGerman}, {kFieldFront, 8}, {kFieldFuel, 20}, {kFieldRounds, 20}});
    for (int32_t t : {500, 1000, 1500, 2000, 2900}) host.press(t, kSelect);
    std::string selected;
    host.at(kReady, [&] {
        Vmenu* menu = shown<Vmenu>();
        if (menu != nullptr) selected = std::string(1, static_cast<char>(menu->m_selected->m_tag));
    });
    host.press(3400, kSelect);
    host.stopAt = 4000;
    app->run();
    EXPECT_EQ(selected, "R");
    EXPECT_EQ(screens(), (Screens{"menu", "campaign"}));
    EXPECT_EQ(value(host.m_stateLines.back(), "front"), 8);
    EXPECT_EQ(savedField(kFieldFront), 8);
    EXPECT_EQ(savedField(kFieldSide), kSideGerman);
}

// The question opens on No: Enter, Escape and '0' all keep the campaign; only Yes goes on to a new game.
TEST_F(ScreensTest, TheAbandonQuestionKeepsTheCampaignUnlessTheAnswerIsYes) {
    for (int32_t answer : {kSelect, static_cast<int32_t>(kKeyBack), static_cast<int32_t>('0'), static_cast<int32_t>('N')}) {
        test::GameRun run;
        run.saveGame({{kFieldSide, kSideSoviet}, {kFieldFront, 6}});
        run.host.press(kReady, kUp);
        run.host.press(3400, kSelect);
        run.host.press(3500, answer);
        run.host.stopAt = 3700;
        run.app->run();
        EXPECT_EQ(run.screens(), (Screens{"menu", "abandon", "menu"})) << answer;
        EXPECT_EQ(run.savedField(kFieldFront), 6) << answer;
    }
    saveGame({{kFieldSide, kSideSoviet}, {kFieldFront, 6}});
    host.press(kReady, 'n');
    host.press(3400, kSelect);
    host.press(3500, 'y');
    host.press(3600, kSelect);
    host.press(3700, kSelect);
    host.stopAt = 3900;
    app->run();
    EXPECT_EQ(screens(), (Screens{"menu", "abandon", "newgame", "campaign"}));
    EXPECT_EQ(savedField(kFieldFront), 5);
}

// Left steps the level back, Right and Enter step it on.
TEST_F(ScreensTest, LeftStepsTheLevelBack) {
    host.press(kReady, kSelect);
    host.press(3500, 'l');
    std::vector<int32_t> levels;
    for (int32_t t : {3600, 3700, 3800, 3900}) {
        host.press(t, t == 3900 ? kKeyRight : kKeyLeft);
        host.at(t + 90, [&] { levels.push_back(app->m_difficulty); });
    }
    host.stopAt = 4100;
    app->run();
    EXPECT_EQ(levels, (std::vector<int32_t>{2, 1, 0, 1}));
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// The result screen's lines: the outcome, its reason and the figures, ending with the prompt.
TEST(ResultLines, NameTheOutcomeTheReasonAndTheFigures) {
    BattleResult result;
    result.end = BattleEnd::outOfFuel;
    result.enemiesDestroyed = 3;
    result.ms = 125000;
    result.stats.shotsFired = 8;
    result.stats.hits = 3;
    result.stats.fuelTaken = 5 << kFixedShift;
    result.stats.roundsTaken = 20;
    EXPECT_EQ(resultLines(result),
              (std::vector<std::string>{"Defeat", "Out of fuel", "Enemies destroyed: 3", "Shots: 8  Hits: 3",
                                        "Accuracy: 37%", "Time: 2:05", "From the truck: 5 fuel, 20 rounds",
                                        "Press Enter"}));
    result = BattleResult{};
    result.won = true;
    result.end = BattleEnd::allDestroyed;
    const std::vector<std::string> won = resultLines(result);
    EXPECT_EQ(won[0], "Victory");
    EXPECT_EQ(won[1], "All enemies destroyed");
    EXPECT_EQ(won[4], "Accuracy: 0%") << "no shots, no division by zero";
    EXPECT_STREQ(endReason(BattleEnd::tankDestroyed), "Your tank was destroyed");
    EXPECT_STREQ(endReason(BattleEnd::sank), "Your tank sank");
}

}  // namespace
}  // namespace korvane
