// Orientation: the fords found on the map, the whole battlefield in the map view with its marks, the
// deep-water warning naming the nearest ford, the truck hint when rounds run short of the enemies, and the
// tutorial's timed hints.
#include <cstdlib>

#include "game/Campaign.h"
#include "game/Orientation.h"
#include "game/Tutorial.h"
#include "scene/GameKeys.h"
#include "tests/battle/BattleFixture.h"

namespace korvane::test {
namespace {

using OrientationTest = BattleFixture;

constexpr int32_t kUnit = 65536;

// The text node on the screen showing `text`, or null.
Vtext* shownText(Vsprite* screen, const std::string& text) {
    // Only the screen's direct children are searched, and the first Vtext whose characters equal
    // `text` is returned, so a label nested under another node is not found.
    for (Vsprite* node = screen->m_firstChild; node != nullptr; node = node->m_next) {
        auto* label = dynamic_cast<Vtext*>(node);
        if (label != nullptr && label->getText() && label->getText()->chars() == text) return label;
    }
    return nullptr;
}

int32_t top(Vsprite* node) { return node->getY() >> kFixedShift; }
// The height is scaled by the node's own fixed-point scale: a 13-pixel-high line at scale 2 <<
// kFixedShift ends 26 pixels below its top.
int32_t bottom(Vsprite* node) { return top(node) + ((node->m_height * node->getScale()) >> kFixedShift); }

// Unlike shownText, this counts every direct child with the text, so the three ford labels on the
// map count as 3; the std::string wrap lets a C string be compared.
int32_t shownLabels(Vsprite* screen, const char* text) {
    int32_t count = 0;
    for (Vsprite* node = screen->m_firstChild; node != nullptr; node = node->m_next) {
        auto* label = dynamic_cast<Vtext*>(node);
        if (label != nullptr && label->getText() && std::string(label->getText()->chars()) == text) ++count;
    }
    return count;
}

TEST_F(OrientationTest, TheMapHasThreeFordsAcrossTheRiverNorthToSouth) {
    for (const int32_t front : {5, 9}) {  // the Soviets' first mission in summer, one further east in winter
        start(240, 320, 0, kSideSoviet, front);
        const std::vector<Ford>& fords = m_battle->m_fords;
        // Exactly three fords, taken north to south, each within 3 units of z 44, 128 and 212.
        ASSERT_EQ(fords.size(), 3u) << "front " << front;
        const int32_t expected[] = {44, 128, 212};
        for (size_t i = 0; i < fords.size(); ++i) {
            EXPECT_NEAR(fords[i].z / kUnit, expected[i], 3) << "front " << front;
            EXPECT_EQ(m_battle->m_map->textureAt(fords[i].x, fords[i].z), m_battle->m_game->m_waterCode + 3);
        }
        m_battle->dispose();
        m_screen->removeAllDeep();
    }
}

// A plain test of the warning text, without a battle. From z 100 the ford at 128 is 28 units
// south, since z grows southwards; from z 80 the ford at 44 is 36 away against 48 to the one at
// 128, so north; at z 210 the ford at 212 counts as right here; with no fords the warning says to
// turn back.
TEST(FordWarning, NamesTheNearestFordAndItsDirection) {
    const std::vector<Ford> fords = {{128 * kUnit, 44 * kUnit}, {128 * kUnit, 128 * kUnit}, {128 * kUnit, 212 * kUnit}};
    EXPECT_EQ(fordWarning(fords, 125 * kUnit, 100 * kUnit), "Deep water! Ford 28 units south");
    EXPECT_EQ(fordWarning(fords, 125 * kUnit, 80 * kUnit), "Deep water! Ford 36 units north");
    EXPECT_EQ(fordWarning(fords, 125 * kUnit, 210 * kUnit), "Deep water! Ford right here");
    EXPECT_EQ(fordWarning({}, 0, 0), "Deep water! Turn back");
}

TEST_F(OrientationTest, TheMapViewShowsTheWholeBattlefieldWithItsMarks) {
    start(240, 320, 0);
    press(digitKey(3));
    ASSERT_TRUE(run(64));
    ASSERT_TRUE(m_battle->mapShown());
    // The 256 units across the screen's width, in the middle of its height.
    const int32_t covered = (m_battle->m_map->getScale() * 512) >> kFixedShift;
    // The map's 512 half units at this scale span 240 pixels, the full width of the screen.
    EXPECT_EQ(covered, 240);
    EXPECT_EQ(m_battle->m_map->getX() >> kFixedShift, 0);
    // (320 - 240) / 2 = 40 centres the square map in the screen's height.
    EXPECT_EQ(m_battle->m_map->getY() >> kFixedShift, 40);
    EXPECT_EQ(shownLabels(m_screen, "Ford"), 3);
    press(digitKey(3));
    ASSERT_TRUE(run(64));
    // The ford labels go with the map when the view key switches back.
    EXPECT_EQ(shownLabels(m_screen, "Ford"), 0);
}

TEST_F(OrientationTest, DeepWaterWarnsOnceAndFewRoundsPointToTheTruck) {
    start(176, 220, 0);
    Tank* tank = m_battle->m_playerTank;
    const int32_t x = 234 * kUnit, z = 96 * kUnit;
    // The lake among the eastern hills, also used by the camera test, with the tank set on the
    // height the terrain view gives there.
    tank->setPosition3(x, m_battle->m_terrainView->heightAt(x, z), z);
    ASSERT_TRUE(run(64));
    ASSERT_TRUE(m_battle->m_hint->shown());
    EXPECT_EQ(m_battle->m_hint->text(), fordWarning(m_battle->m_fords, tank->m_x3, tank->m_z3));
    // The hint is hidden by hand while the tank is still in the water; the next frames must not
    // raise it again.
    m_battle->m_hint->hide();
    ASSERT_TRUE(run(64));
    EXPECT_FALSE(m_battle->m_hint->shown()) << "once a battle";
    // Three rounds fall short of the five enemies of the first battle, so the truck hint takes the
    // line.
    tank->m_rounds = 3;
    ASSERT_TRUE(run(64));
    EXPECT_EQ(m_battle->m_hint->text(), kTruckHint);
}

TEST_F(OrientationTest, TheTutorialGivesItsHintsInTurnWithoutStoppingTheBattle) {
    start(176, 220, 0);
    m_battle->m_tutorial = true;
    EXPECT_FALSE(m_battle->m_hint->shown());
    std::vector<std::string> hints;
    for (int32_t frame = 0; frame < 500; ++frame) {
        ASSERT_TRUE(BattleFixture::frame());
        // Only a change of text is recorded, so a hint shown over many frames counts once, and
        // five distinct hints must appear in 500 frames.
        if (m_battle->m_hint->shown() && (hints.empty() || hints.back() != m_battle->m_hint->text())) {
            hints.push_back(m_battle->m_hint->text());
        }
    }
    ASSERT_EQ(hints.size(), 5u);
    EXPECT_EQ(hints.front(), "Up (2) drives, Left/Right turn");
    EXPECT_EQ(hints.back(), "Cross the river at a ford");
}

// Targets stand from the horizon down: the hint keeps above it, at the interface's scale, and under the aim
// readout while aiming; it is drawn over the status panel and the radar, not under them.
TEST_F(OrientationTest, TheHintLineKeepsToTheSkyOnEveryScreen) {
    struct Screen {
        int32_t width, height, buttonSize;
        bool desktop;
        // The font the game chooses for the screen.
        const char* font;
        int32_t factor;
        const char* firstHint;
    };
    // Desktop screens scale the interface by 2 at 1280x720 and by 3 at 1920x1080; screens with
    // touch buttons get the arrow-button wording.
    const Screen screens[] = {
        {176, 220, 0, false, "f10.bin", 1, "Up (2) drives, Left/Right turn"},
        {320, 240, 0, false, "f13.bin", 1, "Up (2) drives, Left/Right turn"},
        {240, 320, 48, false, "f13.bin", 1, "Arrow buttons drive and turn"},
        {480, 640, 72, false, "f16.bin", 1, "Arrow buttons drive and turn"},
        {1280, 720, 0, true, "f13.bin", 2, "Up or W drives, Left/Right or A/D turn"},
        {1920, 1080, 0, true, "f13.bin", 3, "Up or W drives, Left/Right or A/D turn"},
    };
    for (const Screen& s : screens) {
        const std::string name = std::to_string(s.width) + "x" + std::to_string(s.height);
        // The desktop flag and the default font are set before start, so the battle builds its
        // hints and layout with them.
        m_host.m_desktop = s.desktop;
        Ref<Vfont> font = make<Vfont>();
        font->loadFont(literal(s.font));
        Vtext::setDefaultFont(font);
        start(s.width, s.height, s.buttonSize);
        m_battle->m_tutorial = true;
        // 1600 ms leave time for the tutorial's first hint to come up.
        ASSERT_TRUE(run(1600)) << name;
        ASSERT_EQ(m_battle->m_hint->text(), s.firstHint) << name;
        Vtext* hint = shownText(m_screen, s.firstHint);
        ASSERT_NE(hint, nullptr) << name;
        const int32_t horizon = m_battle->m_terrainView->m_horizonRow;
        EXPECT_EQ(hint->getScale(), s.factor << kFixedShift) << name;
        EXPECT_LE(bottom(hint), horizon) << name;
        EXPECT_GE(hint->getX() >> kFixedShift, 0) << name;
        EXPECT_LE((hint->getX() >> kFixedShift) + hint->m_width * s.factor, s.width) << name;
        // A smaller depth than the status panel's is what puts the hint over it.
        EXPECT_LT(hint->m_depth, m_battle->m_hud->m_statusPanel->m_depth) << name;
        // Key 9 starts aiming; the aim readout then shows, and the hint must sit below it yet
        // still above the horizon.
        press(digitKey(9));
        ASSERT_TRUE(run(128)) << name;
        ASSERT_TRUE(m_battle->aiming()) << name;
        Vsprite* readout = m_battle->m_aimMarks->readout();
        ASSERT_TRUE(readout->hasParent()) << name;
        EXPECT_GE(top(hint), bottom(readout)) << name;
        EXPECT_LE(bottom(hint), horizon) << name;
        // Every line the battle may show fits across the screen.
        std::vector<std::string> lines = tutorialHints(activeControls(s.buttonSize), host().settings());
        lines.push_back(kTruckHint);
        lines.push_back("Deep water! Ford 212 units north");
        for (const std::string& line : lines) {
            m_battle->m_hint->show(m_screen, line, 1000);
            Vtext* shown = shownText(m_screen, line);
            ASSERT_NE(shown, nullptr) << name << ": " << line;
            EXPECT_LE(shown->m_width * (shown->getScale() >> kFixedShift), s.width) << name << ": " << line;
        }
        m_battle->dispose();
        // Disposing the battle and clearing the screen lets the next size start from an empty
        // screen.
        m_screen->removeAllDeep();
    }
    // The desktop flag and the fixture's font are put back so the tests after this one see the
    // defaults.
    m_host.m_desktop = false;
    Vtext::setDefaultFont(m_font);
}

}  // namespace
}  // namespace korvane::test
