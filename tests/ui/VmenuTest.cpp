// Menus driven by keys, shortcuts and the stylus, and the button layout of touch screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Runtime.h"
#include "scene/GameKeys.h"
#include "tests/support/FakeHost.h"
#include "tests/text/FontFiles.h"
#include "text/Vtext.h"
#include "ui/Vmenu.h"

namespace korvane {
namespace {

// Glyphs ' '..'z' are blocks 4 wide; lines are 5 high, so every text item is 5 pixels high.
std::vector<test::TestGlyph> blockGlyphs() {
    std::vector<test::TestGlyph> glyphs;
    // One glyph per character from '!' through 'z', in order, so the glyph for c sits at index c -
    // '!', matching the first character '!' passed to fontFile in SetUp.
    for (int32_t c = '!'; c <= 'z'; ++c) glyphs.push_back(test::TestGlyph{4, {0x0F}});
    return glyphs;
}

class VmenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_host.m_directory = test::makeTempDirectory();
        resetRuntime();
        // The font file is written into the temporary program directory set just above, so that
        // directory must be assigned before the font is loaded.
        m_font = test::loadFontBytes(m_host.m_directory, "blocks.bin", test::fontFile(2, 5, '!', blockGlyphs()));
        Vtext::setDefaultFont(m_font);
        m_root = make<Vsprite>();
    }
    void TearDown() override {
        // The touch-screen setting is static, so it is cleared here or a test that turns it on
        // would change how later menus build their items.
        Vmenu::setTouchScreen(false);
        m_root->removeAllDeep();
        Vtext::setDefaultFont(nullptr);
        std::filesystem::remove_all(m_host.m_directory);
    }

    // Placing the root gives every item its screen bounds (m_left, m_top, m_bottom), which the
    // stylus tests read straight after building the menu.
    Ref<Vmenu> textMenu(std::initializer_list<const char*> items) {
        Ref<Vmenu> menu = make<Vmenu>();
        for (const char* item : items) menu->addText(item);
        m_root->add(menu);
        m_root->place(0, 0, kFixedOne);
        return menu;
    }
    // Unlike textMenu, nothing is placed here: callers run layoutButtons first and place the root
    // afterwards, since the buttons' positions come from that layout.
    Ref<Vmenu> buttonMenu(int32_t size, std::initializer_list<int32_t> codes) {
        Ref<Vmenu> menu = make<Vmenu>();
        menu->m_buttonSize = size;
        for (int32_t code : codes) menu->addButton(code, -1);
        m_root->add(menu);
        return menu;
    }

    test::FakeHost m_host;
    Ref<Vfont> m_font;
    Ref<Vsprite> m_root;
};

// Up from the first item wraps to the last, and Down from the last wraps back to 0. Navigation
// keys return 0 because the menu consumes them. Select and NewLine both return the chosen item's
// code.
TEST_F(VmenuTest, UpAndDownWrapAroundAndActionChooses) {
    Ref<Vmenu> menu = textMenu({"1 New", "2 Help", "3 Exit"});
    EXPECT_EQ(menu->selectedIndex(), 0);
    EXPECT_EQ(menu->handleKey(kKeyUp, 0, 0), 0);
    EXPECT_EQ(menu->selectedIndex(), 2);
    EXPECT_EQ(menu->m_selected->m_alpha, 32768);
    EXPECT_EQ(menu->m_firstChild->m_alpha, menu->m_restAlpha);
    EXPECT_EQ(menu->handleKey(kKeyDown, 0, 0), 0);
    EXPECT_EQ(menu->selectedIndex(), 0);
    EXPECT_EQ(menu->handleKey(kKeyDown, 0, 0), 0);
    EXPECT_EQ(menu->handleKey(kKeySelect, 0, 0), '2');
    EXPECT_EQ(menu->handleKey(kKeyNewLine, 0, 0), '2');
}

// The first item answers both Left and Right with its code 's', while the second item, selected by
// index, answers Left with 0.
TEST_F(VmenuTest, LeftAndRightChangeOnlyOptionItems) {
    Ref<Vmenu> menu = textMenu({"s Sound: On", "h Help"});
    EXPECT_EQ(menu->handleKey(kKeyLeft, 0, 0), 's');
    EXPECT_EQ(menu->handleKey(kKeyRight, 0, 0), 's');
    menu->selectIndex(1);
    EXPECT_EQ(menu->handleKey(kKeyLeft, 0, 0), 0);
}

// A matching shortcut both selects its item and returns its code; an unmatched key comes back
// unchanged with the selection kept. An out-of-range selectIndex(9) still leaves m_selected
// pointing at an item, but that item is shown at rest alpha.
TEST_F(VmenuTest, ShortcutsSelectTheirItemAndUnknownKeysPassThrough) {
    Ref<Vmenu> menu = textMenu({"1 New", "2 Help", "3 Exit"});
    EXPECT_EQ(menu->handleKey('3', 0, 0), '3');
    EXPECT_EQ(menu->selectedIndex(), 2);
    EXPECT_EQ(menu->handleKey('7', 0, 0), '7');
    EXPECT_EQ(menu->selectedIndex(), 2);
    EXPECT_EQ(menu->handleKey(0, 0, 0), 0);
    menu->selectByCode('1');
    EXPECT_EQ(menu->selectedIndex(), 0);
    menu->selectIndex(9);
    EXPECT_EQ(menu->m_selected->m_alpha, menu->m_restAlpha);
}

// A text item's top row and its row bottom - 1 count as inside it. The menu's right edge and
// points below the menu choose nothing: they return 0 and the selection stays.
TEST_F(VmenuTest, StylusPicksTheItemUnderItInsideTheMenuOnly) {
    Ref<Vmenu> menu = textMenu({"1 New", "2 Help", "3 Exit"});
    Vsprite* second = menu->m_firstChild->m_next;
    EXPECT_EQ(menu->handleKey(kKeySelect, second->m_left + 1, second->m_top), '2');
    EXPECT_EQ(menu->selectedIndex(), 1);
    EXPECT_EQ(menu->handleKey(kKeySelect, second->m_left + 1, second->m_bottom - 1), '2');
    EXPECT_EQ(menu->handleKey(kKeySelect, menu->m_right, second->m_top), 0);
    EXPECT_EQ(menu->handleKey(kKeySelect, 1, menu->m_bottom + 3), 0);
    EXPECT_EQ(menu->selectedIndex(), 1);
}

// With a touch screen, the leading key and its space are stripped from the text but kept as the
// item's tag, so the shortcut '2' still chooses it. "Xy" has no such prefix and stays whole.
TEST_F(VmenuTest, TouchScreensHideTheKeyName) {
    Vmenu::setTouchScreen(true);
    Ref<Vmenu> menu = textMenu({"2 Go", "Xy"});
    auto* go = dynamic_cast<Vtext*>(menu->m_firstChild.get());
    ASSERT_NE(go, nullptr);
    EXPECT_STREQ(go->m_text->chars(), "Go");
    EXPECT_EQ(go->m_tag, '2');
    EXPECT_STREQ(dynamic_cast<Vtext*>(go->m_next.get())->m_text->chars(), "Xy");
    EXPECT_EQ(menu->handleKey('2', 0, 0), '2');
}

TEST_F(VmenuTest, ButtonsLieAroundTheScreenEdge) {
    Ref<Vmenu> menu = buttonMenu(48, {'0', '2', '3', '8', '9', '4', '6', '5'});
    menu->layoutButtons(240, 320);
    // e = (240 - 128) / 3 + 32 = 69; r = min(69, 106) = 69; v = 10; d = 18; left = 10 - 18; right = 240 + 10 + 18 - 69.
    EXPECT_EQ(menu->m_height, 3 * 69 - (69 - 32) / 2);
    struct Place {
        int32_t x, y;
    };
    // Rows start at v = 10 and step by r = 69 (10, 79, 148). The first four buttons pair off at x
    // = -8 and x = 199, and the last four fill the bottom row at the same 69 step (-8, 61, 130,
    // 199).
    const Place expected[] = {{-8, 10}, {199, 10}, {-8, 79}, {199, 79}, {-8, 148}, {61, 148}, {130, 148}, {199, 148}};
    int i = 0;
    for (Vsprite* button = menu->m_firstChild; button != nullptr; button = button->m_next, ++i) {
        // m_x and m_y are fixed point, so shifting by kFixedShift gives whole pixels; streaming i
        // names the failing button.
        EXPECT_EQ(button->m_x >> kFixedShift, expected[i].x) << i;
        EXPECT_EQ(button->m_y >> kFixedShift, expected[i].y) << i;
    }
}

TEST_F(VmenuTest, ButtonsAnswerTapsOnTheirEdgesAndFadeAfterAMoment) {
    Ref<Vmenu> menu = buttonMenu(48, {'0', '2', '3', '8'});
    menu->layoutButtons(240, 320);
    m_root->place(0, 0, kFixedOne);
    Vsprite* second = menu->m_firstChild->m_next;
    m_host.m_now = 1000;
    // A tap exactly on a button's m_right and m_bottom still chooses it, whereas a text item
    // rejects its right edge.
    EXPECT_EQ(menu->handleKey(kKeySelect, second->m_right, second->m_bottom), '2');
    Vsprite* picture = second->m_firstChild;
    EXPECT_EQ(picture->m_alpha, 32768);
    m_host.m_now = 1200;
    // The icon stays lit while 200 ms have passed (1000 to 1200) and fades only from 201 ms on,
    // and only when fadeSelection is called.
    menu->fadeSelection();
    EXPECT_EQ(picture->m_alpha, 32768);
    m_host.m_now = 1201;
    menu->fadeSelection();
    EXPECT_EQ(picture->m_alpha, menu->m_restAlpha);
    // Every key reaches a button menu unchanged, selecting its button.
    EXPECT_EQ(menu->handleKey(kKeyUp, 0, 0), kKeyUp);
    EXPECT_EQ(menu->handleKey('8', 0, 0), '8');
    EXPECT_EQ(menu->selectedIndex(), 3);
    // setButtonAlpha sets the icon inside each button, the first child, not the button itself.
    menu->setButtonAlpha(24576);
    EXPECT_EQ(menu->m_firstChild->m_firstChild->m_alpha, 24576);
}

TEST_F(VmenuTest, AButtonFadesAfterItsMomentAcrossTheClocksWrap) {
    Ref<Vmenu> menu = buttonMenu(48, {'0', '2'});
    // Starting 99 below INT32_MAX, adding 200 wraps to INT32_MIN + 100 and adding 201 wraps to
    // INT32_MIN + 101. The fade therefore has to measure elapsed time by wrapping difference
    // rather than by comparing the raw clock values.
    m_host.m_now = INT32_MAX - 99;
    EXPECT_EQ(menu->handleKey('2', 0, 0), '2');
    Vsprite* picture = menu->m_firstChild->m_next->m_firstChild;
    EXPECT_EQ(picture->m_alpha, 32768);
    m_host.m_now = INT32_MIN + 100;  // 200 ms later
    menu->fadeSelection();
    EXPECT_EQ(picture->m_alpha, 32768);
    m_host.m_now = INT32_MIN + 101;
    menu->fadeSelection();
    EXPECT_EQ(picture->m_alpha, menu->m_restAlpha);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// Whether an item shows lit: its text (or a button's icon) at full opacity inside a wrapper or button that
// is itself at full opacity, as drawing combines them.
bool lit(Vsprite* item) {
    // Each level descends to its last child, the one drawn last, so a plate's text is what gets
    // tested. Only the item's alpha and that deepest node's alpha are combined.
    Vsprite* shown = item;
    while (shown->m_firstChild) {
        shown = shown->m_firstChild;
        while (shown->m_next) shown = shown->m_next;
    }
    const int32_t outer = shown == item ? kFixedOne : item->m_alpha;
    return mulFixed(shown->m_alpha, outer) == kFixedOne;
}

// The items that show lit; the highlight is right when that is the selected item alone.
std::vector<Vsprite*> litItems(Vmenu* menu) {
    std::vector<Vsprite*> shown;
    for (Vsprite* item = menu->m_firstChild; item != nullptr; item = item->m_next) {
        if (lit(item)) shown.push_back(item);
    }
    return shown;
}

// A text menu whose items sit on plates, as the game's larger screens show them: each item a wrapper
// holding a background node and the text, the selection on the wrapper.
Ref<Vmenu> platedMenu(Vsprite* root, std::initializer_list<const char*> texts) {
    // The items are held in Refs before removal so they stay alive once the menu drops them, and
    // the selected item is recorded first because the wrappers replace it.
    Ref<Vmenu> menu = make<Vmenu>();
    for (const char* text : texts) menu->addText(text);
    std::vector<Ref<Vsprite>> items;
    for (Vsprite* item = menu->m_firstChild; item != nullptr; item = item->m_next) items.emplace_back(item);
    Vsprite* selected = menu->m_selected;
    int32_t y = 0;
    for (const Ref<Vsprite>& item : items) {
        menu->remove(item);
        Ref<Vsprite> wrapper = make<Vsprite>();
        // The wrapper takes the item's tag so that shortcuts and codes still find it. The plate is
        // added before the text, which leaves the text as the last child that lit() examines.
        wrapper->setTag(item->m_tag);
        wrapper->setSize(40, 8);
        menu->add(wrapper);
        wrapper->setPosition(0, y);
        Ref<Vsprite> plate = make<Vsprite>();
        plate->setSize(40, 8);
        wrapper->add(plate);
        wrapper->add(item);
        if (item.get() == selected) menu->m_selected = wrapper;
        y += 8;
    }
    menu->setSize(40, y);
    root->add(menu);
    root->place(0, 0, kFixedOne);
    return menu;
}

TEST_F(VmenuTest, TheHighlightMarksTheSelectedItemAloneAfterAnyKeys) {
    // Keys a player may press on a menu without leaving it: directions, shortcuts in both cases (the
    // lower-case ones only select), unknown keys, and taps on items.
    const int32_t keys[] = {kKeyUp, kKeyDown, kKeyLeft, kKeyRight, 'N', 's', 'h', 'x', '9', kKeyStar};
    struct Case {
        const char* name;
        std::function<Ref<Vmenu>()> make;
    };
    const Case cases[] = {
        {"text", [&] { return textMenu({"New", "Sound: On", "Help", "Exit"}); }},
        {"plated", [&] { return platedMenu(m_root, {"New", "Sound: On", "Help", "Exit"}); }},
        {"plated, opened on the second", [&] {
             Ref<Vmenu> menu = platedMenu(m_root, {"New", "Resume", "Help", "Exit"});
             menu->selectByCode('R');
             return menu;
         }},
        {"buttons", [&] { return buttonMenu(20, {'0', '2', '3', '8', 'N'}); }},
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            m_root->removeAllDeep();
            Ref<Vmenu> menu = c.make();
            // Only button menus have a nonzero m_buttonSize, and they need the layout before
            // placement gives their buttons bounds to tap.
            if (menu->m_buttonSize != 0) menu->layoutButtons(240, 320);
            m_root->place(0, 0, kFixedOne);
            uint32_t state = seed;
            std::string pressed;
            for (int32_t step = 0; step < 100; ++step) {
                // This is a linear congruential step. The bits from 16 up choose one of the keys,
                // or a tap when pick equals the key count, which happens about one time in eleven.
                state = state * 1103515245u + 12345u;
                const uint32_t pick = (state >> 16) % (std::size(keys) + 1);
                if (pick < std::size(keys)) {
                    menu->handleKey(keys[pick], 0, 0);
                    pressed += std::to_string(keys[pick]) + " ";
                } else {
                    // A tap on an item, as the stylus chooses it.
                    Vsprite* item = menu->m_firstChild;
                    // (state >> 8) % 4 picks one of the first four items, stopping early at the
                    // last item.
                    for (uint32_t i = (state >> 8) % 4; i > 0 && item->m_next; --i) item = item->m_next;
                    menu->handleKey(kKeySelect, item->m_left + 1, item->m_top + 1);
                    pressed += "tap ";
                }
                // A button lights only for a moment after it is chosen; a text item stays lit.
                const std::vector<Vsprite*> shown = litItems(menu);
                // A button menu may show nothing lit once its moment has passed. Otherwise exactly
                // one item may show lit, and it must be m_selected; pressed names the sequence
                // that broke this.
                if (menu->m_buttonSize != 0 && shown.empty()) continue;
                ASSERT_EQ(shown.size(), 1u) << c.name << " after " << pressed;
                ASSERT_EQ(shown[0], menu->m_selected.get()) << c.name << " after " << pressed;
            }
        }
    }
}

// The first letter of an item's text works as its shortcut in either case, and each key, including
// the unmatched 'q', is returned as given.
TEST_F(VmenuTest, ALetterSelectsItsItemInEitherCaseAndOnlyTheUpperCaseTakesIt) {
    Ref<Vmenu> menu = textMenu({"New", "Help", "Exit"});
    EXPECT_EQ(menu->handleKey('h', 0, 0), 'h');
    EXPECT_EQ(menu->selectedIndex(), 1);
    EXPECT_EQ(menu->handleKey('E', 0, 0), 'E');
    EXPECT_EQ(menu->selectedIndex(), 2);
    EXPECT_EQ(menu->handleKey('q', 0, 0), 'q');
    EXPECT_EQ(menu->selectedIndex(), 2);
}

}  // namespace
}  // namespace korvane
